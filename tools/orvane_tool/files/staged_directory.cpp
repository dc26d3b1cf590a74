#include "orvane_tool/files/staged_directory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/input_files.h"
#include "orvane_tool/files/interrupts.h"

namespace orvane::tool {
namespace {

std::string errnoText() { return std::strerror(errno); }

// Why the thing at `name` in the directory may not be replaced, or empty when it may (nothing
// there, a regular file that is no input, a symbolic link). `mode` gets the permissions the new
// file takes: those of the file it replaces, else what a plain create gives.
std::string replaceProblem(int directoryFd, const std::string& name, mode_t& mode) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
    struct stat st {};
    if (fstatat(directoryFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::string() : errnoText();
    if (S_ISLNK(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "is a directory";
    if (!S_ISREG(st.st_mode)) return "is not a regular file (a FIFO, device or socket); it is left as it is";
    if (const auto input = inputFileNamed(st))
        return "is an input of this command (" + *input + "); it is left as it is";
    mode = st.st_mode & 07777;
    return {};
}

std::string numberName(std::size_t i) { return std::to_string(i); }

// Holds INT, TERM and HUP off for its lifetime; one arriving meanwhile is handled after.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, s);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// How a file was moved into place, so that it can be put back: created where nothing was,
// exchanged with what was there (which the staging directory now holds), or put over it (a file
// system without exchanges: what was there is gone). No: it failed, with errno set.
enum class Moved { No, Created, Exchanged, Replaced };

Moved moveIntoPlace(int fromFd, const char* from, int toFd, const char* to) {
    struct stat st {};
    const bool exists = fstatat(toFd, to, &st, AT_SYMLINK_NOFOLLOW) == 0;
    const unsigned how = exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (renameat2(fromFd, from, toFd, to, how) == 0) return exists ? Moved::Exchanged : Moved::Created;
    if (errno != EINVAL && errno != ENOSYS) return Moved::No;
    if (renameat(fromFd, from, toFd, to) != 0) return Moved::No;
    return exists ? Moved::Replaced : Moved::Created;
}

}  // namespace

StagedDirectory::~StagedDirectory() { removeStaging(); }

bool StagedDirectory::open(const std::string& directory, std::string& error) {
    directoryFd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd_ < 0) {
        error = errnoText();
        return false;
    }
    std::string staging = directory + "/.orvane-unpack-XXXXXX";
    if (mkdtemp(staging.data()) == nullptr) {
        error = errnoText();
        return false;
    }
    staging_ = std::move(staging);
    stagingFd_ = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    registered_ = registerStagingDirectory(staging_.c_str(), stagingFd_, &count_);
    if (stagingFd_ < 0) error = errnoText();
    return stagingFd_ >= 0;
}

bool StagedDirectory::add(const std::string& name, std::span<const std::byte> bytes, std::string& error) {
    mode_t mode = 0;
    if (error = replaceProblem(directoryFd_, name, mode); !error.empty()) return false;
    const std::string staged = numberName(names_.size());
    ++count_;  // before the file exists, so a signal in between still removes it
    names_.push_back(name);
    const int fd = openat(stagingFd_, staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        error = errnoText();
        return false;
    }
    fchmod(fd, mode);  // the create's mode went through the umask
    if (!writeAllBytes(fd, bytes, error)) {
        close(fd);
        return false;
    }
    if (close(fd) != 0) {
        error = errnoText();
        return false;
    }
    return true;
}

bool StagedDirectory::commit(std::string& error, std::string& failedName) {
    // One flush of the file system instead of one per file: a write the disk refused shows here.
    if (syncfs(stagingFd_) != 0) {
        error = errnoText();
        return false;
    }
    const SignalsHeld held;
    std::vector<Moved> moved(names_.size(), Moved::No);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        moved[i] = moveIntoPlace(stagingFd_, numberName(i).c_str(), directoryFd_, names_[i].c_str());
        if (moved[i] != Moved::No) continue;
        error = errnoText();
        failedName = names_[i];
        // Put back what moved, last first: created files go back to the staging directory,
        // exchanged ones are exchanged again (a replaced one cannot come back).
        for (std::size_t j = i; j-- > 0;) {
            const std::string back = numberName(j);
            if (moved[j] == Moved::Created)
                renameat(directoryFd_, names_[j].c_str(), stagingFd_, back.c_str());
            else if (moved[j] == Moved::Exchanged)
                renameat2(stagingFd_, back.c_str(), directoryFd_, names_[j].c_str(), RENAME_EXCHANGE);
        }
        return false;
    }
    return true;
}

void StagedDirectory::removeStaging() {
    const SignalsHeld held;  // the handler would remove the same files through a closing descriptor
    if (stagingFd_ >= 0) {
        for (long i = 0, n = count_.load(); i < n; ++i) unlinkat(stagingFd_, numberName(i).c_str(), 0);
        close(stagingFd_);
        stagingFd_ = -1;
    }
    if (!staging_.empty()) rmdir(staging_.c_str());
    if (registered_) unregisterStagingDirectory(staging_.c_str());
    registered_ = false;
    staging_.clear();
    if (directoryFd_ >= 0) close(directoryFd_);
    directoryFd_ = -1;
}

}  // namespace orvane::tool
