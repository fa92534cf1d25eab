// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/output_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

#include "base/stop.h"

namespace dorvane::text {

// Buffers a program's bytes and passes them on in blocks, to a descriptor or to a string in
// memory. put, write and printf fill the buffer, and drain is its one way out, run when the buffer
// is full and by flush, finish and text. The first failure marks the stream as failed and stops
// the run; from then on drain discards what it is given. Destroying the stream writes nothing, so
// what is still buffered needs one of those calls first.
OutputStream::OutputStream(int fd, std::string name)
    : fd_(fd), name_(std::move(name)) {}

OutputStream::OutputStream() : name_("memory") {}

void OutputStream::write(const char* bytes, size_t count) {
  while (count > 0) {
    if (used_ == kBufferSize)
      drain();
    size_t n = kBufferSize - used_;
    if (n > count)
      n = count;
    memcpy(buffer_ + used_, bytes, n);
    used_ += n;
    bytes += n;
    count -= n;
  }
}

void OutputStream::fail(int err) {
  // Both are set before the stop leaves this function, so that endStoppedRun sees the failure and
  // does not try the same bytes again.
  failed_ = true;
  used_ = 0;
  base::stopRun(1, base::systemErrorReport(name_, err));
}

void OutputStream::emptyFile() {
  // Cleared first, so the file is emptied at most once and a later drain cannot wipe what has been
  // written.
  emptyPending_ = false;
  // A device or a FIFO has nothing to empty.
  struct stat status;
  if (fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) &&
      ftruncate(fd_, 0) != 0)
    fail(errno);
}

void OutputStream::drain() {
  if (failed_) {
    used_ = 0;
    return;
  }
  if (fd_ < 0) {
    memory_.append(buffer_, used_);
    used_ = 0;
    return;
  }
  // An empty buffer does not count as a first byte: a flush with nothing to write leaves the old
  // content alone.
  if (used_ > 0 && emptyPending_)
    emptyFile();
  size_t done = 0;
  // write may take only part of the bytes, so the loop goes on from where it stopped. A signal
  // that interrupts it is no failure, and a result of 0, which sets no errno, is reported as EIO.
  while (done < used_) {
    ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      fail(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  used_ = 0;
}

void OutputStream::flush() {
  drain();
}

void OutputStream::finish() {
  drain();
  if (emptyPending_ && fd_ >= 0)
    emptyFile();
}

const std::string& OutputStream::text() {
  // Moves the buffered bytes over first; without this the string would lack the latest ones.
  drain();
  return memory_;
}

void OutputStream::writePadded(const char* text, size_t length, int width,
                               bool leftAlign) {
  // Compared before subtracting, because the sizes are unsigned and a text longer than its width
  // would wrap around. Such a text is written whole.
  size_t pad = width > 0 && static_cast<size_t>(width) > length
                   ? static_cast<size_t>(width) - length
                   : 0;
  // This loop uses up the padding, so the one after the text has work only when aligning left.
  if (!leftAlign)
    for (; pad > 0; --pad)
      put(' ');
  write(text, length);
  for (; pad > 0; --pad)
    put(' ');
}

// As printf does it: the precision is the least number of digits, and with
// one given the 0 flag is ignored.
void OutputStream::writeNumber(unsigned long value, bool negative,
                               unsigned base, int width, int precision,
                               bool zeroPad, bool leftAlign) {
  char digits[32];
  int n = 0;
  // Digits come out lowest first and are reversed below. The loop runs at least once, so that 0
  // gives a digit.
  do {
    digits[n++] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0);
  if (precision == 0 && n == 1 && digits[0] == '0')
    n = 0;  // "%.0d" of 0 prints no digit
  char text[64];
  int length = 0;
  if (negative)
    text[length++] = '-';
  const int zeros = precision > n ? precision - n : 0;
  // Zero fill goes between the sign and the digits: "%05d" of -42 has 5 - 1 - 2 = 2 places to fill
  // and gives "-0042". A precision works without the width: "%.3d" of 7 gives "007".
  int fill = 0;
  if (zeroPad && precision < 0 && !leftAlign && width > length + n)
    fill = width - length - n;
  for (int i = 0; i < zeros + fill; ++i)
    text[length++] = '0';
  while (n > 0)
    text[length++] = digits[--n];
  writePadded(text, static_cast<size_t>(length), width, leftAlign);
}

void OutputStream::printf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      put(*p);
      continue;
    }
    ++p;
    bool zeroPad = false, leftAlign = false;
    // Flags come before the width, so in "%08x" the 0 is taken as a flag and the 8 as the width.
    for (;; ++p) {
      if (*p == '0')
        zeroPad = true;
      else if (*p == '-')
        leftAlign = true;
      else
        break;
    }
    int width = 0;
    while (*p >= '0' && *p <= '9')
      width = width * 10 + (*p++ - '0');
    // -1 means that none was given, which differs from 0: a lone "." asks for precision 0.
    int precision = -1;
    if (*p == '.') {
      precision = 0;
      for (++p; *p >= '0' && *p <= '9'; ++p)
        precision = precision * 10 + (*p - '0');
    }
    bool sizeT = false;
    if (*p == 'z') {
      sizeT = true;
      ++p;
    }
    switch (*p) {
      case 'd': {
        const long v = sizeT ? static_cast<long>(va_arg(ap, size_t)) : va_arg(ap, int);
        // Negated as unsigned, since the lowest long has no positive counterpart.
        const unsigned long magnitude =
            v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        writeNumber(magnitude, v < 0, 10, width, precision, zeroPad, leftAlign);
        break;
      }
      case 'u':
      case 'x': {
        const unsigned long v = sizeT ? va_arg(ap, size_t) : va_arg(ap, unsigned);
        writeNumber(v, false, *p == 'x' ? 16 : 10, width, precision, zeroPad,
                    leftAlign);
        break;
      }
      case 's': {
        const char* s = va_arg(ap, const char*);
        // The string must end in a null even when a precision shortens it, because its full length
        // is measured first.
        size_t length = strlen(s);
        if (precision >= 0 && static_cast<size_t>(precision) < length)
          length = static_cast<size_t>(precision);
        writePadded(s, length, width, leftAlign);
        break;
      }
      case 'c': {
        // A char passed through the dots arrives as an int and has to be read as one.
        const char c = static_cast<char>(va_arg(ap, int));
        writePadded(&c, 1, width, leftAlign);
        break;
      }
      case '%':
        put('%');
        break;
      // The argument's type is unknown here, so no later argument could be read reliably; the rest
      // of the format is dropped.
      default:  // a conversion the listing never uses
        va_end(ap);
        return;
    }
  }
  va_end(ap);
}

int endStoppedRun(const base::RunStop& stop, OutputStream* out, FILE* errors,
                  const std::function<std::string(const std::string&)>& wording) {
  // What was written before the stop stays written.
  std::string lost;
  // A stream that has failed is left alone, as its failure has already stopped a run once.
  if (out && !out->failed()) {
    try {
      out->flush();
    } catch (const base::RunStop& flushStop) {
      lost = wording(flushStop.message);
    }
  }
  fputs(stop.message.c_str(), errors);
  fputs(lost.c_str(), errors);
  // A failed flush turns any exit code into 1, since output was lost on top of the first stop.
  return lost.empty() ? stop.exitCode : 1;
}

}  // namespace dorvane::text
