// The test side of store/win32_calls.h: ending_calls.cpp defines every file call of the
// native helper so that it counts the calls and ends the process, as a kill would, on
// entering the one it is told to. A program that links it takes these calls in place of
// the store library's. Windows only.
#pragma once

namespace kalvinty::test {

// The exit code of a process ended at a call.
inline constexpr unsigned kEndedAtCall = 99;

// Ends the process on entering the call-th file call from now on (the first is 1); 0 ends
// it nowhere. Restarts the count.
void EndAtCall(long call);

// Returns the number of file calls made since the last EndAtCall.
long CallsMade();

}  // namespace kalvinty::test
