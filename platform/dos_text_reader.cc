// DOS text-mode reading over a large buffer, with fgets(buf, 1024) pieces and raw positions.
#include "platform/dos_text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The bytes looked at together when passing over lines.
constexpr std::size_t BLOCK = 64;

// Of the BLOCK bytes at p: bit i of lineFeeds is set when p[i] is an LF, bit i of candidates when
// p[i] is first or a CR.
void blockMasks(const char* p, char first, std::uint64_t& lineFeeds, std::uint64_t& candidates) {
  lineFeeds = candidates = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i wanted = _mm_set1_epi8(first);
  const auto part = [&](int index, std::uint64_t& lineFeedBits, std::uint64_t& candidateBits) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * index));
    const __m128i isCandidate = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, wanted));
    lineFeedBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    candidateBits = static_cast<unsigned>(_mm_movemask_epi8(isCandidate));
  };
  std::uint64_t l0, l1, l2, l3, c0, c1, c2, c3;
  part(0, l0, c0);
  part(1, l1, c1);
  part(2, l2, c2);
  part(3, l3, c3);
  lineFeeds = l0 | l1 << 16 | l2 << 32 | l3 << 48;
  candidates = c0 | c1 << 16 | c2 << 32 | c3 << 48;
#else
  for (std::size_t i = 0; i < BLOCK; ++i) {
    lineFeeds |= static_cast<std::uint64_t>(p[i] == '\n') << i;
    candidates |= static_cast<std::uint64_t>(p[i] == first || p[i] == '\r') << i;
  }
#endif
}

// The set bits of a mask. The SWAR form, as the baseline x86-64 has no popcnt instruction and
// std::popcount would call a library routine in the innermost loop.
int bitCount(std::uint64_t bits) {
  bits = bits - ((bits >> 1) & 0x5555555555555555ull);
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
}

std::size_t distance(const char* from, const char* to) { return static_cast<std::size_t>(to - from); }

// Whether the line that starts at p may begin with first once text mode has dropped its CRs. CRs
// up to the end of the buffered bytes leave it open: the line is then taken as one that may.
bool mayBeginWith(const char* p, const char* end, char first) {
  while (p < end && *p == '\r') ++p;
  return p == end || *p == first;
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

std::uint64_t dosSkipLinesNotStartingWith(DosTextReader& reader, char first) {
  std::uint64_t passed = 0;
  for (;;) {
    const char* const base = reader.buffer.data();
    const char* const end = base + reader.limit;
    // `line` starts the line being passed over, which cannot begin with first; the bytes from
    // there up to `scan` hold no LF.
    const char* line = base + reader.cursor;
    if (line < end && mayBeginWith(line, end, first)) return passed;
    const char* scan = line;
    bool stopped = false;
    while (!stopped && line < end) {
      // No LF within a piece's length: the line is not one piece in place.
      if (distance(line, scan) >= PIECE_MAX) {
        stopped = true;
      } else if (distance(scan, end) >= BLOCK) {
        // A whole block: its lines counted by their LFs, their starts tested all at once.
        std::uint64_t lineFeeds, candidates;
        blockMasks(scan, first, lineFeeds, candidates);
        if (lineFeeds == 0) {
          scan += BLOCK;
          continue;
        }
        if (distance(line, scan + std::countr_zero(lineFeeds)) >= PIECE_MAX) {
          stopped = true;
          break;
        }
        for (std::uint64_t starts = (lineFeeds << 1) & candidates; starts != 0; starts &= starts - 1) {
          const int start = std::countr_zero(starts);
          if (mayBeginWith(scan + start, end, first)) {
            passed += static_cast<std::uint64_t>(bitCount(lineFeeds & ((std::uint64_t{1} << start) - 1)));
            line = scan + start;
            stopped = true;
            break;
          }
        }
        if (stopped) break;
        passed += static_cast<std::uint64_t>(bitCount(lineFeeds));
        line = scan + BLOCK - std::countl_zero(lineFeeds);
        scan += BLOCK;
        // A line that starts at the next block's first byte is not among this block's starts.
        stopped = line == scan && line < end && mayBeginWith(line, end, first);
      } else {
        // The last bytes of the buffer: line by line.
        const char* lineFeed = static_cast<const char*>(std::memchr(scan, '\n', distance(scan, end)));
        if (lineFeed == nullptr) break;
        if (distance(line, lineFeed) >= PIECE_MAX) {
          stopped = true;
          break;
        }
        ++passed;
        line = scan = lineFeed + 1;
        stopped = line < end && mayBeginWith(line, end, first);
      }
    }
    reader.cursor = distance(base, line);
    if (stopped) return passed;
    // The buffer ends inside the line, or right before it: read on.
    if (!refill(reader)) return passed;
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
