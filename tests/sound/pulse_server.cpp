/*
 * Runs a PulseAudio daemon as a child process, confined to a fresh temporary directory. The
 * constructor builds the directory and the argument and environment lists, then forks and execs
 * the daemon with its output sent to a log file in that directory. It then probes the daemon's
 * unix socket until a connection succeeds, the child exits or 10 s pass; on failure it stores the
 * log in error_. The destructor ends the child with SIGTERM, escalating to SIGKILL, then deletes
 * the directory.
 */
#include "sound/pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace orvane::sound {
namespace {

// sun_path has a fixed size, so a longer path cannot be addressed; the probe then fails every time
// and the start times out.
bool accepts(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, socketPath.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

}  // namespace

PulseServer::PulseServer() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the directory's name; an empty
    // TMPDIR falls back to /tmp.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvane-pulse.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        error_ = "cannot make a temporary directory";
        return;
    }
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/run");
    std::filesystem::create_directories(dir_ + "/home");

    // No configuration file (-n): only these modules, a 44.1 kHz stereo sink, no idle exit.
    const std::string socketPath = dir_ + "/socket";
    std::vector<std::string> args{"pulseaudio",
                                  "-n",
                                  "--daemonize=no",
                                  "--exit-idle-time=-1",
                                  "--use-pid-file=no",
                                  "--log-target=stderr",
                                  "-L",
                                  "module-native-protocol-unix auth-anonymous=1 socket=" + socketPath,
                                  "-L",
                                  std::string("module-null-sink rate=44100 channels=2 sink_name=") + SINK};
    // The child runs with only these four variables, which point its home and runtime folders into
    // dir_.
    std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=" + dir_ + "/home", "XDG_RUNTIME_DIR=" + dir_ + "/run",
                                 "XDG_CONFIG_HOME=" + dir_ + "/home"};
    // These pointers point into the args and env strings, which stay in scope through the exec.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string log = dir_ + "/pulseaudio.log";

    pid_ = fork();
    // In the child, if the log cannot be opened, output goes to the inherited descriptors.
    if (pid_ == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        execvpe(argv[0], argv.data(), envp.data());
        // This is reached only when exec fails; _exit skips the parent's atexit handlers and stdio
        // buffers copied by fork.
        _exit(127);
    }
    if (pid_ < 0) {
        error_ = "cannot start pulseaudio";
        return;
    }
    // The socket is probed every 50 ms, about 200 times within the 10 s limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready_ && std::chrono::steady_clock::now() < end) {
        // A daemon that has already exited is reaped here, and pid_ is cleared so the destructor
        // does not signal that pid.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        ready_ = accepts(socketPath);
        if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ready_) {
        std::ifstream in(log);
        error_ = "pulseaudio did not start (is it installed? scripts/install-deps.sh): " +
                 std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

PulseServer::~PulseServer() {
    // Waits for SIGTERM for up to 5 s in 20 ms steps, then kills and reaps with a blocking wait,
    // so no zombie is left.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (waitpid(pid_, nullptr, WNOHANG) != pid_) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // dir_ is empty only when mkdtemp failed; the error_code overload keeps a failed removal from
    // throwing in the destructor.
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::vector<std::string> PulseServer::clientEnvironment() const {
    // No client configuration: nothing may autospawn or pick another daemon.
    return {"PULSE_SERVER=" + address(), "PULSE_CLIENTCONFIG=/dev/null"};
}

}  // namespace orvane::sound
