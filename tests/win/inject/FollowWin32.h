#pragma once
// The injector's stand-ins for CreateProcessA and CreateProcessW. A process of the program's own image
// name (the copy that a run hands over to) is an operation of the run ("CreateProcess|<image>|<n>", which
// a refusal can meet); it is made suspended with the next generation's plan in its environment
// (OperationLedgerWin32.h), the injector enters it as the launcher enters the first process
// (tests/win/support/InjectedStart.h), and then it runs, or stays suspended at its entry where the caller
// asked for CREATE_SUSPENDED. Any other process (the relaunched client) starts as asked, uncounted.
#include <windows.h>

class OperationLedger;

// The ledger the stand-ins ask, and the injector's own library, which they enter into the copy.
void UseFollower(OperationLedger& ledger, HMODULE injector);

BOOL WINAPI FollowCreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                                 LPSECURITY_ATTRIBUTES threadSecurity, BOOL inherit, DWORD flags, LPVOID environment,
                                 LPCWSTR folder, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION started);
BOOL WINAPI FollowCreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                                 LPSECURITY_ATTRIBUTES threadSecurity, BOOL inherit, DWORD flags, LPVOID environment,
                                 LPCSTR folder, LPSTARTUPINFOA startup, LPPROCESS_INFORMATION started);
