#include "platform/access_stand_in/access_sql_translator.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/case_folding.h"
#include "platform/odbc/sql_quote.h"

namespace torv::platform::access_stand_in {
namespace {

// Bracketed text becomes a Name and bare text a Word. Only a Word can match a keyword, so [select]
// is always a name.
enum class TokenKind { Word, Name, Text, Parameter, Number, Symbol, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string value;  // names without brackets, texts without quotes
};

// Carries the reason from deep inside the parse to ParseAccessSql. It does not derive from
// std::exception, so a handler for standard exceptions would not catch it.
class Refusal {
 public:
  std::string reason;
};

// The words the Access database engine reserves in SQL statements
// ("SQL reserved words" of the Access desktop database reference), in
// upper case and sorted. Access refuses one as a bare name; in brackets any
// of them is a name.
constexpr std::string_view kReservedWords[] = {"ABSOLUTE",
                                               "ADD",
                                               "ADMINDB",
                                               "ALL",
                                               "ALPHANUMERIC",
                                               "ALTER",
                                               "AND",
                                               "ANY",
                                               "ARE",
                                               "AS",
                                               "ASC",
                                               "ASSERTION",
                                               "AUTHORIZATION",
                                               "AUTOINCREMENT",
                                               "AVG",
                                               "BEGIN",
                                               "BETWEEN",
                                               "BINARY",
                                               "BIT",
                                               "BIT_LENGTH",
                                               "BOOLEAN",
                                               "BOTH",
                                               "BY",
                                               "BYTE",
                                               "CASCADE",
                                               "CATALOG",
                                               "CHAR",
                                               "CHARACTER",
                                               "CHARACTER_LENGTH",
                                               "CHAR_LENGTH",
                                               "CHECK",
                                               "CLOSE",
                                               "CLUSTERED",
                                               "COALESCE",
                                               "COLLATE",
                                               "COLLATION",
                                               "COLUMN",
                                               "COMMIT",
                                               "COMP",
                                               "COMPRESSION",
                                               "CONNECT",
                                               "CONNECTION",
                                               "CONSTRAINT",
                                               "CONSTRAINTS",
                                               "CONTAINER",
                                               "CONTAINS",
                                               "CONVERT",
                                               "COUNT",
                                               "COUNTER",
                                               "CREATE",
                                               "CURRENCY",
                                               "CURRENT_DATE",
                                               "CURRENT_TIME",
                                               "CURRENT_TIMESTAMP",
                                               "CURRENT_USER",
                                               "CURSOR",
                                               "DATABASE",
                                               "DATE",
                                               "DATETIME",
                                               "DAY",
                                               "DEC",
                                               "DECIMAL",
                                               "DECLARE",
                                               "DELETE",
                                               "DESC",
                                               "DISALLOW",
                                               "DISCONNECT",
                                               "DISTINCT",
                                               "DISTINCTROW",
                                               "DOMAIN",
                                               "DOUBLE",
                                               "DROP",
                                               "EQV",
                                               "EXCLUSIVECONNECT",
                                               "EXEC",
                                               "EXECUTE",
                                               "EXISTS",
                                               "EXTRACT",
                                               "FALSE",
                                               "FETCH",
                                               "FIRST",
                                               "FLOAT",
                                               "FLOAT4",
                                               "FLOAT8",
                                               "FOREIGN",
                                               "FROM",
                                               "GENERAL",
                                               "GRANT",
                                               "GROUP",
                                               "GUID",
                                               "HAVING",
                                               "HOUR",
                                               "IDENTITY",
                                               "IEEEDOUBLE",
                                               "IEEESINGLE",
                                               "IGNORE",
                                               "IMAGE",
                                               "IMP",
                                               "IN",
                                               "INDEX",
                                               "INDEXCREATEDB",
                                               "INNER",
                                               "INPUT",
                                               "INSENSITIVE",
                                               "INSERT",
                                               "INT",
                                               "INTEGER",
                                               "INTEGER1",
                                               "INTEGER2",
                                               "INTEGER4",
                                               "INTERVAL",
                                               "INTO",
                                               "IS",
                                               "ISOLATION",
                                               "JOIN",
                                               "KEY",
                                               "LANGUAGE",
                                               "LAST",
                                               "LEFT",
                                               "LEVEL",
                                               "LIKE",
                                               "LOGICAL",
                                               "LOGICAL1",
                                               "LONG",
                                               "LONGBINARY",
                                               "LONGCHAR",
                                               "LONGTEXT",
                                               "LOWER",
                                               "MATCH",
                                               "MAX",
                                               "MEMO",
                                               "MIN",
                                               "MINUTE",
                                               "MOD",
                                               "MONEY",
                                               "MONTH",
                                               "NATIONAL",
                                               "NCHAR",
                                               "NONCLUSTERED",
                                               "NOT",
                                               "NOTE",
                                               "NTEXT",
                                               "NULL",
                                               "NUMBER",
                                               "NUMERIC",
                                               "NVARCHAR",
                                               "OCTET_LENGTH",
                                               "OLEOBJECT",
                                               "ON",
                                               "OPEN",
                                               "OPTION",
                                               "OR",
                                               "ORDER",
                                               "OUTER",
                                               "OUTPUT",
                                               "OWNERACCESS",
                                               "PAD",
                                               "PARAMETERS",
                                               "PARTIAL",
                                               "PASSWORD",
                                               "PERCENT",
                                               "PIVOT",
                                               "POSITION",
                                               "PRECISION",
                                               "PREPARE",
                                               "PRIMARY",
                                               "PRIVILEGES",
                                               "PROC",
                                               "PROCEDURE",
                                               "PUBLIC",
                                               "REAL",
                                               "REFERENCES",
                                               "RESTRICT",
                                               "REVOKE",
                                               "RIGHT",
                                               "ROLLBACK",
                                               "SCHEMA",
                                               "SECOND",
                                               "SELECT",
                                               "SELECTSCHEMA",
                                               "SELECTSECURITY",
                                               "SET",
                                               "SHORT",
                                               "SINGLE",
                                               "SIZE",
                                               "SMALLINT",
                                               "SOME",
                                               "SQL",
                                               "SQLCODE",
                                               "SQLERROR",
                                               "SQLSTATE",
                                               "STDEV",
                                               "STDEVP",
                                               "STRING",
                                               "SUBSTRING",
                                               "SUM",
                                               "SYSNAME",
                                               "SYSTEM_USER",
                                               "TABLE",
                                               "TABLEID",
                                               "TEMPORARY",
                                               "TEXT",
                                               "TIME",
                                               "TIMESTAMP",
                                               "TIMEZONE_HOUR",
                                               "TIMEZONE_MINUTE",
                                               "TINYINT",
                                               "TO",
                                               "TOP",
                                               "TRAILING",
                                               "TRANSACTION",
                                               "TRANSFORM",
                                               "TRANSLATE",
                                               "TRANSLATION",
                                               "TRIM",
                                               "TRUE",
                                               "UNION",
                                               "UNIQUE",
                                               "UNIQUEIDENTIFIER",
                                               "UNKNOWN",
                                               "UPDATE",
                                               "UPDATEIDENTITY",
                                               "UPDATEOWNER",
                                               "UPDATESECURITY",
                                               "UPPER",
                                               "USAGE",
                                               "USER",
                                               "USING",
                                               "VALUE",
                                               "VALUES",
                                               "VAR",
                                               "VARBINARY",
                                               "VARCHAR",
                                               "VARP",
                                               "VARYING",
                                               "VIEW",
                                               "WHEN",
                                               "WHENEVER",
                                               "WHERE",
                                               "WITH",
                                               "WORK",
                                               "XOR",
                                               "YEAR",
                                               "YESNO",
                                               "ZONE"};

bool IsReservedWord(std::string_view word) {
  return std::binary_search(std::begin(kReservedWords), std::end(kReservedWords),
                            UpperCase(std::string(word)));
}

// Access' text field holds 1 to 255 characters.
constexpr int kLongestText = 255;

// Bytes from 0x80 up count as word characters, so a bare Cyrillic name in UTF-8 stays one token.
// The cast is needed because a signed char would make those bytes negative.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::vector<Token> Tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '[') {
      const std::size_t end = sql.find(']', i + 1);
      if (end == std::string_view::npos) throw Refusal{"нет закрывающей скобки ]"};
      // Everything between the brackets is kept as it is, spaces included. An empty pair gives an
      // empty name, which Parser::Name refuses.
      tokens.push_back({TokenKind::Name, std::string(sql.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else if (c == '\'') {
      std::string text;
      // A doubled quote stands for one quote inside the text, so 'a''b' yields a'b. The loop ends
      // with i on the closing quote.
      for (++i;; ++i) {
        if (i >= sql.size()) throw Refusal{"незакрытая кавычка"};
        if (sql[i] == '\'') {
          if (i + 1 < sql.size() && sql[i + 1] == '\'') {
            text.push_back('\'');
            ++i;
          } else {
            break;
          }
        } else {
          text.push_back(sql[i]);
        }
      }
      tokens.push_back({TokenKind::Text, text});
      ++i;
    } else if (c == ':' && i + 1 < sql.size() && IsWordChar(sql[i + 1])) {
      // The scan starts after the colon, but the stored value includes it, so the parameter can be
      // pasted unchanged into the SQLite text.
      std::size_t end = i + 1;
      while (end < sql.size() && IsWordChar(sql[end])) ++end;
      tokens.push_back({TokenKind::Parameter, std::string(sql.substr(i, end - i))});
      i = end;
    } else if (IsWordChar(c)) {
      std::size_t end = i;
      while (end < sql.size() && IsWordChar(sql[end])) ++end;
      const std::string word(sql.substr(i, end - i));
      // The word has at least one character here, so finding no other character means it is all
      // digits: 50 is a Number, 50a a Word.
      const bool digits = word.find_first_not_of("0123456789") == std::string::npos;
      tokens.push_back({digits ? TokenKind::Number : TokenKind::Word, word});
      i = end;
    } else if (c == '(' || c == ')' || c == ',' || c == '*' || c == '=') {
      tokens.push_back({TokenKind::Symbol, std::string(1, c)});
      ++i;
    } else {
      throw Refusal{std::string("неожиданный знак ") + c};
    }
  }
  // The End token lets Peek skip a bounds check: no parser method steps past it, so pos_ stays
  // inside the vector.
  tokens.push_back({TokenKind::End, {}});
  return tokens;
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  AccessStatement Statement() {
    AccessStatement result{};
    if (Accept("CREATE")) {
      Expect("TABLE");
      result.kind = AccessStatement::Kind::kCreateTable;
      result.table = Name();
      result.definitions = Definitions();
    } else if (Accept("DROP")) {
      Expect("TABLE");
      result.kind = AccessStatement::Kind::kDropTable;
      result.table = Name();
    } else if (Accept("DELETE")) {
      // The star is optional, so DELETE * FROM t and DELETE FROM t parse alike.
      AcceptSymbol("*");
      Expect("FROM");
      result.kind = AccessStatement::Kind::kDelete;
      result.table = Name();
      if (Accept("WHERE")) {
        result.columns.push_back(Name());
        ExpectSymbol("=");
        result.parameters.push_back(Parameter());
      }
    } else if (Accept("INSERT")) {
      Expect("INTO");
      result.table = Name();
      Insert(result);
    } else if (Accept("SELECT")) {
      ExpectSymbol("*");
      Expect("FROM");
      result.kind = AccessStatement::Kind::kSelect;
      result.table = Name();
    } else {
      throw Refusal{"неизвестный оператор"};
    }
    // Without this check a statement with an unsupported tail, such as SELECT * FROM t WHERE,
    // would run as if the tail were absent.
    if (Peek().kind != TokenKind::End) throw Refusal{"лишний текст после оператора: " + Peek().value};
    return result;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }

  bool Accept(std::string_view keyword) {
    if (Peek().kind == TokenKind::Word && UpperCase(Peek().value) == keyword) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Expect(std::string_view keyword) {
    if (!Accept(keyword)) throw Refusal{"ожидалось " + std::string(keyword)};
  }
  bool AcceptSymbol(std::string_view symbol) {
    if (Peek().kind == TokenKind::Symbol && Peek().value == symbol) {
      ++pos_;
      return true;
    }
    return false;
  }
  void ExpectSymbol(std::string_view symbol) {
    if (!AcceptSymbol(symbol)) throw Refusal{"ожидалось " + std::string(symbol)};
  }
  std::string Name() {
    const Token& token = Peek();
    if (token.kind != TokenKind::Name && token.kind != TokenKind::Word) {
      throw Refusal{"ожидалось имя"};
    }
    if (token.value.empty()) throw Refusal{"пустое имя"};
    if (token.kind == TokenKind::Word && IsReservedWord(token.value)) {
      throw Refusal{"зарезервированное слово " + token.value + " без скобок"};
    }
    ++pos_;
    return token.value;
  }
  std::string Parameter() {
    if (Peek().kind != TokenKind::Parameter) throw Refusal{"ожидался параметр :имя"};
    return tokens_[pos_++].value;
  }

  std::vector<ColumnDefinition> Definitions() {
    std::vector<ColumnDefinition> definitions;
    ExpectSymbol("(");
    do {
      ColumnDefinition column;
      column.name = Name();
      if (Accept("COUNTER")) {
        column.type = ColumnDefinition::Type::kCounter;
      } else if (Accept("LONGCHAR")) {
        column.type = ColumnDefinition::Type::kLongChar;
      } else if (Accept("VARCHAR")) {
        column.type = ColumnDefinition::Type::kVarChar;
        ExpectSymbol("(");
        if (Peek().kind != TokenKind::Number) throw Refusal{"ожидалась длина varchar"};
        column.length = tokens_[pos_++].value;
        int length = 0;
        const auto [end, error] =
            std::from_chars(column.length.data(), column.length.data() + column.length.size(), length);
        if (error != std::errc() || end != column.length.data() + column.length.size() || length < 1 ||
            length > kLongestText) {
          throw Refusal{"длина текстового поля " + column.name + " не от 1 до 255: " + column.length};
        }
        ExpectSymbol(")");
      } else {
        throw Refusal{"неизвестный тип поля " + column.name};
      }
      if (Accept("NOT")) {
        Expect("NULL");
        column.notNull = true;
      }
      definitions.push_back(std::move(column));
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    return definitions;
  }

  // Expects INSERT INTO and the table name to be consumed already, and sets the kind itself
  // because the next word decides it.
  void Insert(AccessStatement& result) {
    if (Accept("SELECT")) {
      ExpectSymbol("*");
      Expect("FROM");
      result.kind = AccessStatement::Kind::kInsertSelect;
      result.sourceTable = Name();
      Expect("IN");
      if (Peek().kind != TokenKind::Text || Peek().value.empty()) {
        throw Refusal{"ожидалось имя файла в кавычках после IN"};
      }
      result.sourceFile = tokens_[pos_++].value;
      return;
    }
    result.kind = AccessStatement::Kind::kInsertValues;
    ExpectSymbol("(");
    do {
      result.columns.push_back(Name());
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    Expect("VALUES");
    ExpectSymbol("(");
    do {
      result.parameters.push_back(Parameter());
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    // Columns and parameters are paired by index later, so (a, b) VALUES (:x) has to be refused
    // here.
    if (result.parameters.size() != result.columns.size())
      throw Refusal{"число полей и значений не совпадает"};
  }

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

}  // namespace

AccessStatement ParseAccessSql(std::string_view accessSql) {
  try {
    return Parser(Tokenize(accessSql)).Statement();
  } catch (const Refusal& refusal) {
    throw odbc::OdbcError("Замена драйвера Access не принимает оператор SQL (" + refusal.reason + "):\r\n" +
                          std::string(accessSql));
  }
}

std::string SqliteName(std::string_view name) { return odbc::QuoteSql(name, '"'); }

std::vector<std::string> CreateTableStatements(const std::string& table,
                                               const std::vector<ColumnDefinition>& definitions) {
  using Type = ColumnDefinition::Type;
  std::string create = "CREATE TABLE " + SqliteName(table) + " (";
  std::vector<std::string> statements;
  for (const ColumnDefinition& column : definitions) {
    // The text ends with an opening bracket only before the first column, since each column ends
    // in its type, a closing bracket or NOT NULL.
    if (!create.ends_with("(")) create += ", ";
    create += SqliteName(column.name);
    if (column.type == Type::kCounter) create += " INTEGER";
    if (column.type == Type::kLongChar) create += " TEXT";
    // SQLite reports a failed CHECK by its constraint name, so the name is worded as the message:
    // column Code with length 50 gives "[Code] длиннее 50 знаков".
    if (column.type == Type::kVarChar) {
      // SQLite keeps any length; Access refuses a longer value.
      create += " VARCHAR(" + column.length + ") CONSTRAINT " +
                SqliteName("[" + column.name + "] длиннее " + column.length + " знаков") + " CHECK (length(" +
                SqliteName(column.name) + ") <= " + column.length + ")";
    }
    if (column.notNull) create += " NOT NULL";
  }
  statements.push_back(create + ")");
  for (const ColumnDefinition& column : definitions) {
    if (column.type != Type::kCounter) continue;
    const std::string name = SqliteName(column.name);
    const std::string counter = SqliteName(table + " " + column.name + " counter");
    // MAX skips the NULL of the new row, so stored values 1, 2 and 7 give 8, and a table with no
    // other row gives 1. The rowid limits the update to the row just inserted.
    statements.push_back("CREATE TRIGGER " + counter + " AFTER INSERT ON " + SqliteName(table) +
                         " FOR EACH ROW WHEN NEW." + name + " IS NULL BEGIN UPDATE " + SqliteName(table) +
                         " SET " + name + " = (SELECT IFNULL(MAX(" + name + "), 0) + 1 FROM " +
                         SqliteName(table) + ") WHERE rowid = NEW.rowid; END");
    // Without an index the trigger's MAX reads the whole table on every
    // insert, which makes filling a table quadratic.
    statements.push_back("CREATE INDEX " + counter + " ON " + SqliteName(table) + " (" + name + ")");
  }
  return statements;
}

}  // namespace torv::platform::access_stand_in
