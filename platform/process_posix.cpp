/*
 * Starts other programs with fork and exec and waits for them. runProgramIn ignores SIGINT and
 * SIGQUIT in the caller while the child runs, gives the child back the earlier handlers, learns of
 * a failed chdir or exec through a close-on-exec pipe, and turns the wait status into an exit
 * code. openWithDesktop runs xdg-open and takes only a zero exit as success.
 */
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

int runProgramIn(const char* program, const char* directory) {
    // The child tells a failed exec through a pipe that a successful one
    // closes: its exit code alone could be the program's own.
    int report[2];
    // O_CLOEXEC closes the write end at a successful exec, so the parent's read sees end of file;
    // after a failure it gets errno, and told > 0 gives -1.
    if (pipe2(report, O_CLOEXEC) != 0)
        return -1;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousInterrupt = {};
    struct sigaction previousQuit = {};
    // Set before fork, so neither process takes the interrupt; the handlers are restored on every
    // path after the fork.
    sigaction(SIGINT, &ignore, &previousInterrupt);
    sigaction(SIGQUIT, &ignore, &previousQuit);
    const pid_t child = fork();
    if (child == 0) {
        sigaction(SIGINT, &previousInterrupt, nullptr);
        sigaction(SIGQUIT, &previousQuit, nullptr);
        close(report[0]);
        if (chdir(directory) == 0)
            execl(program, program, static_cast<char*>(nullptr));
        const int failure = errno;
        (void)!write(report[1], &failure, sizeof failure);
        _exit(127);
    }
    // The parent's own copy must be closed, or the read would never see end of file.
    close(report[1]);
    int status = -1;
    if (child > 0) {
        int failure = 0;
        ssize_t told;
        do {
            told = read(report[0], &failure, sizeof failure);
        } while (told < 0 && errno == EINTR);
        int waited = 0;
        pid_t ended;
        do {
            ended = waitpid(child, &waited, 0);
        } while (ended < 0 && errno == EINTR);
        // ended != child means the wait itself failed.
        if (told > 0 || ended != child)
            status = -1;
        else if (WIFEXITED(waited))
            status = WEXITSTATUS(waited);
        else if (WIFSIGNALED(waited))
            status = 128 + WTERMSIG(waited);
    }
    close(report[0]);
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGQUIT, &previousQuit, nullptr);
    return status;
}

bool openWithDesktop(const char* path) {
    const pid_t child = fork();
    if (child == 0) {
        execlp("xdg-open", "xdg-open", path, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0)
        return false;
    int waited = 0;
    pid_t ended;
    do {
        ended = waitpid(child, &waited, 0);
    } while (ended < 0 && errno == EINTR);
    return ended == child && WIFEXITED(waited) && WEXITSTATUS(waited) == 0;
}
