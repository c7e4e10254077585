# The download server's FTP service for the tests: anonymous, read-only, on
# a loopback address. Every command line it receives is appended to the log file. A
# send limit above 0 caps the data it sends, in bytes per second. A hostile
# server: an announced size of 0 or more is what SIZE answers for any file,
# and "refuse" refuses every login.
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

root, host, port, log = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
send_limit = int(sys.argv[5])
announced_size = int(sys.argv[6]) if len(sys.argv) > 6 else -1
refuse = len(sys.argv) > 7 and sys.argv[7] == "refuse"
# Quiet unless something goes wrong; a logger with a handler is left as it is.
quiet = logging.getLogger("pyftpdlib")
quiet.addHandler(logging.StreamHandler())
quiet.setLevel(logging.WARNING)

authorizer = DummyAuthorizer()
if not refuse:
    authorizer.add_anonymous(root)


class Handler(FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        with open(log, "a", encoding="utf-8") as out:
            out.write(line + "\n")
        super().pre_process_command(line, cmd, arg)

    def ftp_SIZE(self, path):
        if announced_size < 0:
            return super().ftp_SIZE(path)
        self.respond("213 %d" % announced_size)


if send_limit > 0:
    class Throttled(ThrottledDTPHandler):
        write_limit = send_limit

    Handler.dtp_handler = Throttled
Handler.authorizer = authorizer
Handler.banner = "torv test ftp"
server = FTPServer((host, port), Handler)
server.serve_forever()
