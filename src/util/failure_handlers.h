#pragma once

namespace ostrel::util {

/// From now on an invalid argument to the C runtime, a call of a pure virtual function or a failed
/// allocation (by `new` or `malloc`) breaks into an attached debugger and ends the process with
/// exit code 1. That is for a program to decide: the library never does it to its host.
void InstallFailureHandlers();

}  // namespace ostrel::util
