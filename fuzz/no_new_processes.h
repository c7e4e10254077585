#pragma once

namespace torv::fuzz {

// From here on this process can start no other: fork, vfork, exec and every
// clone but a thread's fail with EPERM (a seccomp filter). Aborts when the
// filter cannot be set or a fork still succeeds, so a harness never runs
// unguarded.
void ForbidNewProcesses();

}  // namespace torv::fuzz
