#include "console/file/io.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace lm {
namespace {

// The folder open for reading its entries, or null with errno set.
DIR* open_folder(const std::string& folder) {
    const int fd = retry_interrupted([&folder] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error_number = errno;
        close_descriptor(fd);
        errno = error_number;
    }
    return dir;
}

// The folder's next entry, or null at its end (errno 0) or on a failure (errno set). A read that a
// signal interrupted has taken nothing from the folder, so it is made again.
const dirent* next_entry(DIR* dir) {
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry || errno != EINTR) return entry;
    }
}

bool dot_or_dot_dot(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Whether the entry is a regular file, a link being followed: the type the read gave, unless it gave
// a link or none (some file systems never do), when the file's status tells.
bool leads_to_regular_file(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat status {};
    return ::fstatat(::dirfd(dir), entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

// Lets an open folder go, errno as the reading left it (a folder read only has nothing to lose).
struct CloseFolder {
    void operator()(DIR* dir) const {
        const int error_number = errno;
        ::closedir(dir);
        errno = error_number;
    }
};

// The names of the folder's entries that `keep` keeps; see read_folder_names.
template <typename Keep>
bool read_folder(const std::string& folder, std::vector<std::string>& names, Keep keep) {
    names.clear();
    const std::unique_ptr<DIR, CloseFolder> dir(open_folder(folder));
    if (!dir) return false;
    while (const dirent* entry = next_entry(dir.get()))
        if (!dot_or_dot_dot(entry->d_name) && keep(dir.get(), *entry)) names.emplace_back(entry->d_name);
    return errno == 0;
}

}  // namespace

bool read_folder_names(const std::string& folder, std::vector<std::string>& names) {
    return read_folder(folder, names, [](DIR*, const dirent&) { return true; });
}

bool read_regular_file_names(const std::string& folder, std::vector<std::string>& names) {
    return read_folder(folder, names, leads_to_regular_file);
}

bool read_from_start(int fd, size_t max, std::string& bytes) {
    constexpr size_t CHUNK = 65536;
    bytes.clear();
    while (bytes.size() < max) {
        const size_t got_before = bytes.size();
        const size_t wanted = std::min(CHUNK, max - got_before);
        bytes.resize(got_before + wanted);
        const ssize_t n = retry_interrupted(
            [&] { return ::pread(fd, bytes.data() + got_before, wanted, static_cast<off_t>(got_before)); });
        bytes.resize(got_before + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0) return false;
        if (n == 0) break;
    }
    return true;
}

size_t read_stream(std::FILE* stream, char* into, size_t count) {
    size_t got = 0;
    while (got < count) {
        errno = 0;
        got += std::fread(into + got, 1, count - got, stream);
        if (got == count || !std::ferror(stream) || errno != EINTR) break;
        std::clearerr(stream);
    }
    return got;
}

int next_stream_byte(std::FILE* stream) {
    for (;;) {
        errno = 0;
        const int byte = std::getc(stream);
        if (byte != EOF || !std::ferror(stream) || errno != EINTR) return byte;
        std::clearerr(stream);
    }
}

bool close_descriptor(int fd) { return ::close(fd) == 0 || errno == EINTR; }

bool close_stream(std::FILE* stream) { return std::fclose(stream) == 0 || errno == EINTR; }

bool name_leads_to(const std::string& path, int fd) {
    struct stat named {}, open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && same_file(named, open);
}

}  // namespace lm
