#include "platform/report/internal/CheckedFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace quillora::report_internal {

int WriteWholeFile(const std::string& path, const QByteArray& data, bool replace) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return errno;
  const char* at = data.constData();
  std::size_t left = static_cast<std::size_t>(data.size());
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : EIO;
      ::close(fd);
      return error;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  // Some file systems report a full disk only when the file is closed.
  if (::close(fd) != 0) return errno;
  return 0;
}

int ReadWholeFile(const std::string& path, QByteArray& data) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  data.clear();
  char chunk[16384];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      return error;
    }
    if (n == 0) break;
    data.append(chunk, static_cast<qsizetype>(n));
  }
  ::close(fd);
  return 0;
}

std::string ErrorReason(int error) { return std::strerror(error); }

}  // namespace quillora::report_internal
