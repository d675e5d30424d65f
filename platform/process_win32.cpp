#include "platform/process.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

int runProgramIn(const char* program, const char* directory) {
    std::string commandLine = std::string("\"") + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // Ctrl+C reaches every program of the console; the caller lets the
    // program take it and stays to clean up.
    SetConsoleCtrlHandler(nullptr, TRUE);
    if (!CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, directory,
                        &startup, &process)) {
        SetConsoleCtrlHandler(nullptr, FALSE);
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    SetConsoleCtrlHandler(nullptr, FALSE);
    return static_cast<int>(exitCode);
}

bool openWithDesktop(const char* path) {
    // Values above 32 tell success.
    const HINSTANCE opened = ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(opened) > 32;
}
