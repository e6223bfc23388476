// DOS text-mode reading over a large buffer, with fgets(buf, 1024) pieces and raw positions.
#include "platform/dos_text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t BUFFER_SIZE = 256 * 1024;
constexpr char CTRL_Z = 0x1A;

// Reads more of the file into the buffer after its unread bytes, which move to its front first.
// Returns false when nothing more could be read.
bool refill(DosTextReader& reader) {
  if (reader.exhausted) return false;
  std::size_t unread = reader.limit - reader.cursor;
  if (reader.cursor > 0) {
    std::memmove(reader.buffer.data(), reader.buffer.data() + reader.cursor, unread);
    reader.bufferOffset += reader.cursor;
    reader.cursor = 0;
    reader.limit = unread;
  }
  ssize_t got;
  do {
    got = ::read(reader.fd, reader.buffer.data() + unread, reader.buffer.size() - unread);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    reader.exhausted = true;
    reader.readError = got < 0;
    return false;
  }
  // A Ctrl-Z ends the text: nothing after it is ever read.
  const void* ctrlZ = std::memchr(reader.buffer.data() + unread, CTRL_Z, static_cast<std::size_t>(got));
  if (ctrlZ != nullptr) {
    reader.limit = static_cast<const char*>(ctrlZ) - reader.buffer.data();
    reader.exhausted = true;
  } else {
    reader.limit = unread + static_cast<std::size_t>(got);
  }
  return reader.limit > unread;
}

// The byte-by-byte form of a piece, for what cannot be handed out in place: CRs are dropped while
// copying, and the piece stops after PIECE_MAX kept bytes as fgets does.
bool readPieceSlowly(DosTextReader& reader, Piece& piece) {
  piece.offset = dosTell(reader);
  std::size_t kept = 0;
  bool sawLf = false;
  while (kept < PIECE_MAX) {
    if (reader.cursor == reader.limit && !refill(reader)) break;
    char c = reader.buffer[reader.cursor++];
    if (c == '\r') continue;
    if (c == '\n') {
      sawLf = true;
      ++kept;
      break;
    }
    reader.scratch[kept++] = c;
  }
  if (kept == 0) return false;
  piece.data = reader.scratch;
  piece.size = sawLf ? kept - 1 : kept;
  piece.endsWithLf = sawLf;
  return true;
}

}  // namespace

bool dosOpen(DosTextReader& reader, const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  reader.fd = fd;
  reader.buffer.assign(BUFFER_SIZE, '\0');
  reader.bufferOffset = 0;
  reader.cursor = reader.limit = 0;
  reader.exhausted = reader.readError = false;
  return true;
}

void dosClose(DosTextReader& reader) {
  if (reader.fd >= 0) ::close(reader.fd);
  reader.fd = -1;
  reader.buffer.clear();
  reader.buffer.shrink_to_fit();
}

bool dosReadPiece(DosTextReader& reader, Piece& piece) {
  for (;;) {
    std::size_t unread = reader.limit - reader.cursor;
    const char* start = reader.buffer.data() + reader.cursor;
    // An LF within the first PIECE_MAX raw bytes ends a piece of at most PIECE_MAX kept bytes
    // whatever CRs it holds, so it can be handed out in place.
    std::size_t window = unread < PIECE_MAX ? unread : PIECE_MAX;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', window));
    if (lf != nullptr) {
      piece.data = start;
      piece.size = static_cast<std::size_t>(lf - start);
      piece.endsWithLf = true;
      piece.offset = reader.bufferOffset + reader.cursor;
      reader.cursor += piece.size + 1;
      return true;
    }
    if (unread >= PIECE_MAX) return readPieceSlowly(reader, piece);
    if (reader.exhausted) {
      // The last line, without an LF: a piece unless it holds nothing but CRs.
      if (unread == 0) return false;
      piece.data = start;
      piece.size = unread;
      piece.endsWithLf = false;
      piece.offset = reader.bufferOffset + reader.cursor;
      reader.cursor = reader.limit;
      for (std::size_t i = 0; i < unread; ++i) {
        if (start[i] != '\r') return true;
      }
      return false;
    }
    if (!refill(reader) && reader.limit == reader.cursor) return false;
  }
}

int dosGetChar(DosTextReader& reader) {
  for (;;) {
    if (reader.cursor == reader.limit && !refill(reader)) return -1;
    char c = reader.buffer[reader.cursor++];
    if (c != '\r') return static_cast<unsigned char>(c);
  }
}

std::uint64_t dosTell(const DosTextReader& reader) { return reader.bufferOffset + reader.cursor; }

bool dosSeek(DosTextReader& reader, std::uint64_t offset) {
  // Within the buffer the bytes are already at hand; a Ctrl-Z found there still ends the text.
  if (offset >= reader.bufferOffset && offset <= reader.bufferOffset + reader.limit) {
    reader.cursor = static_cast<std::size_t>(offset - reader.bufferOffset);
    return true;
  }
  if (::lseek(reader.fd, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
  reader.bufferOffset = offset;
  reader.cursor = reader.limit = 0;
  reader.exhausted = reader.readError = false;
  return true;
}

std::size_t pieceText(const Piece& piece, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < piece.size; ++i) {
    if (piece.data[i] != '\r') out[n++] = piece.data[i];
  }
  out[n] = '\0';
  return n;
}

bool pieceStartsWith(const Piece& piece, const char* prefix, std::size_t n) {
  if (n == 0) return true;
  if (piece.size == 0) return false;
  // Nearly every line fails on its first byte; a CR there may hide a match behind it.
  if (piece.data[0] != prefix[0] && piece.data[0] != '\r') return false;
  if (piece.size >= n && std::memcmp(piece.data, prefix, n) == 0) return true;
  std::size_t matched = 0;
  for (std::size_t i = 0; i < piece.size && matched < n; ++i) {
    if (piece.data[i] == '\r') continue;
    if (piece.data[i] != prefix[matched]) return false;
    ++matched;
  }
  return matched == n;
}
