// DOS text-mode reading over mapped windows or a read buffer, with fgets(buf, 1024) pieces and raw
// positions.
#include "platform/dos_text_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char CTRL_Z = 0x1A;
// What one read() asks for when the file is read rather than mapped.
constexpr std::size_t READ_SIZE = 256 * 1024;
// The bytes looked through for a Ctrl-Z at a time. Small enough that they are still in the cache
// when the scan goes over them right after.
constexpr std::size_t CTRL_Z_STEP = 32 * 1024;
// How far ahead of the bytes being passed over the next ones are asked from memory. The Ctrl-Z
// search then finds them in the cache, and the wait for memory overlaps the work on the bytes
// before them instead of following it.
constexpr std::size_t PREFETCH_AHEAD = CTRL_Z_STEP;

std::size_t pageSize() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

void unmapWindow(DosTextReader& reader) {
  if (reader.window != nullptr) ::munmap(reader.window, reader.windowLength);
  reader.window = nullptr;
  reader.windowLength = 0;
}

// Maps the window of the file that holds the next unread byte, from the start of its page. The
// unread bytes are in it, and at least a window's length less a page after them: more than any
// caller of refill leaves unread, so it always brings new bytes. False when mapping fails.
bool mapNextWindow(DosTextReader& reader) {
  const std::uint64_t position = reader.dataOffset + reader.cursor;
  const std::uint64_t start = position - position % pageSize();
  const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(reader.mapWindow, reader.mappableSize - start));
  // MAP_POPULATE sets up the whole window in one call instead of one page fault after another.
  void* window = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, reader.fd, static_cast<off_t>(start));
  if (window == MAP_FAILED) return false;
  const std::uint64_t searchedEnd = reader.dataOffset + reader.limit;
  unmapWindow(reader);
  reader.window = window;
  reader.windowLength = length;
  reader.data = static_cast<const char*>(window);
  reader.dataOffset = start;
  reader.cursor = static_cast<std::size_t>(position - start);
  reader.limit = static_cast<std::size_t>(searchedEnd - start);
  reader.available = length;
  return true;
}

// Reads more of the file into the buffer after the unread bytes, which move to its front first
// (out of the window, when they were mapped). False when nothing more could be read.
bool readMore(DosTextReader& reader) {
  const std::size_t unread = reader.available - reader.cursor;
  if (reader.buffer.size() < unread + READ_SIZE) reader.buffer.resize(unread + READ_SIZE);
  if (unread > 0) std::memmove(reader.buffer.data(), reader.data + reader.cursor, unread);
  reader.dataOffset += reader.cursor;
  reader.limit -= reader.cursor;
  reader.cursor = 0;
  reader.available = unread;
  reader.data = reader.buffer.data();
  unmapWindow(reader);
  const std::uint64_t end = reader.dataOffset + unread;
  if (reader.readOffset != end) {
    if (::lseek(reader.fd, static_cast<off_t>(end), SEEK_SET) < 0) {
      reader.readError = true;
      return false;
    }
    reader.readOffset = end;
  }
  ssize_t got;
  do {
    got = ::read(reader.fd, reader.buffer.data() + unread, reader.buffer.size() - unread);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    reader.readError = got < 0;
    return false;
  }
  reader.readOffset += static_cast<std::uint64_t>(got);
  reader.available += static_cast<std::size_t>(got);
  return true;
}

// Makes more bytes usable after the unread ones: the next stretch of those at hand is looked
// through for a Ctrl-Z, which ends the text; when all at hand have been, more are mapped or read.
// Returns false when no more bytes became usable.
bool refill(DosTextReader& reader) {
  if (reader.exhausted) return false;
  if (reader.limit == reader.available) {
    const bool mappable = reader.dataOffset + reader.available < reader.mappableSize;
    if (!(mappable && mapNextWindow(reader)) && !readMore(reader)) {
      reader.exhausted = true;
      return false;
    }
  }
  const std::size_t end = std::min(reader.available, reader.limit + CTRL_Z_STEP);
  const void* ctrlZ = std::memchr(reader.data + reader.limit, CTRL_Z, end - reader.limit);
  const std::size_t searched = reader.limit;
  if (ctrlZ != nullptr) {
    reader.limit = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - reader.data);
    reader.exhausted = true;
  } else {
    reader.limit = end;
  }
  return reader.limit > searched;
}

// The byte-by-byte form of a piece, for what cannot be handed out in place: CRs are dropped while
// copying, and the piece stops after PIECE_MAX kept bytes as fgets does.
bool readPieceSlowly(DosTextReader& reader, Piece& piece) {
  piece.offset = dosTell(reader);
  std::size_t kept = 0;
  bool sawLf = false;
  while (kept < PIECE_MAX) {
    if (reader.cursor == reader.limit && !refill(reader)) break;
    char c = reader.data[reader.cursor++];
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
  piece.plain = true;
  return true;
}

// Where a line ends within the n bytes at p: the index of its LF (n when there is none) and of its
// first CR (n or more when there is none before the LF).
struct LineEnd {
  std::size_t lineFeed;
  std::size_t firstCr;
};

// Lines are short: the LF and the CRs are looked for together, 16 bytes at a time, inline, which
// is several times cheaper than two calls of memchr.
LineEnd findLineEnd(const char* p, std::size_t n) {
  std::size_t firstCr = n;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const auto lineFeeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
    if (crs != 0 && firstCr == n) firstCr = i + static_cast<std::size_t>(std::countr_zero(crs));
    if (lineFeeds != 0) return {i + static_cast<std::size_t>(std::countr_zero(lineFeeds)), firstCr};
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == '\n') return {i, firstCr};
    if (p[i] == '\r' && firstCr == n) firstCr = i;
  }
  return {n, firstCr};
}

// The bytes looked at together when passing over lines.
constexpr std::size_t BLOCK = 64;

// Of the BLOCK bytes at p: bit i of lineFeeds is set when p[i] is an LF, bit i of candidates when
// a line that starts at p[i] may begin with first: p[i] is first, or a CR that is not the last byte
// of an empty line (a CR in the block's last byte is taken as one that may be).
void blockMasks(const char* p, char first, std::uint64_t& lineFeeds, std::uint64_t& candidates) {
  std::uint64_t firsts = 0, crs = 0;
  lineFeeds = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i wanted = _mm_set1_epi8(first);
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const int shift = 16 * part;
    lineFeeds |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))} << shift;
    firsts |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))} << shift;
    crs |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << shift;
  }
#else
  for (std::size_t i = 0; i < BLOCK; ++i) {
    lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
    firsts |= std::uint64_t{p[i] == first} << i;
    crs |= std::uint64_t{p[i] == '\r'} << i;
  }
#endif
  candidates = firsts | (crs & ~(lineFeeds >> 1));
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
// up to the end of the usable bytes leave it open: the line is then taken as one that may.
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
  reader.mappableSize = S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  reader.data = nullptr;
  reader.dataOffset = reader.readOffset = 0;
  reader.cursor = reader.limit = reader.available = 0;
  reader.exhausted = reader.readError = false;
  return true;
}

void dosClose(DosTextReader& reader) {
  unmapWindow(reader);
  if (reader.fd >= 0) ::close(reader.fd);
  reader.fd = -1;
  reader.data = nullptr;
  reader.cursor = reader.limit = reader.available = 0;
  reader.buffer.clear();
  reader.buffer.shrink_to_fit();
}

bool dosReadPiece(DosTextReader& reader, Piece& piece) {
  for (;;) {
    const std::size_t unread = reader.limit - reader.cursor;
    const char* start = reader.data + reader.cursor;
    // An LF within the first PIECE_MAX raw bytes ends a piece of at most PIECE_MAX kept bytes
    // whatever CRs it holds, so it can be handed out in place.
    const LineEnd end = findLineEnd(start, std::min(unread, PIECE_MAX));
    if (end.lineFeed < std::min(unread, PIECE_MAX)) {
      piece.data = start;
      piece.size = end.lineFeed;
      piece.endsWithLf = true;
      piece.plain = end.firstCr + 1 >= end.lineFeed;
      piece.offset = reader.dataOffset + reader.cursor;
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
      piece.plain = end.firstCr + 1 >= unread;
      piece.offset = reader.dataOffset + reader.cursor;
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
    const char* const base = reader.data;
    const char* const end = base + reader.limit;
    const char* const atHandEnd = base + reader.available;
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
        if (distance(scan, atHandEnd) > PREFETCH_AHEAD) __builtin_prefetch(scan + PREFETCH_AHEAD);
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
        // The last bytes usable: line by line.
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
    // The usable bytes end inside the line, or right before it: read on.
    if (!refill(reader)) return passed;
  }
}

int dosGetChar(DosTextReader& reader) {
  for (;;) {
    if (reader.cursor == reader.limit && !refill(reader)) return -1;
    char c = reader.data[reader.cursor++];
    if (c != '\r') return static_cast<unsigned char>(c);
  }
}

std::uint64_t dosTell(const DosTextReader& reader) { return reader.dataOffset + reader.cursor; }

bool dosSeek(DosTextReader& reader, std::uint64_t offset) {
  // Within the usable bytes they are already at hand; a Ctrl-Z found there still ends the text.
  if (offset >= reader.dataOffset && offset <= reader.dataOffset + reader.limit) {
    reader.cursor = static_cast<std::size_t>(offset - reader.dataOffset);
    return true;
  }
  // A file that is only read must be able to go there now; a mapped one maps it when it is read.
  if (reader.mappableSize == 0) {
    if (::lseek(reader.fd, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    reader.readOffset = offset;
  }
  reader.dataOffset = offset;
  reader.cursor = reader.limit = reader.available = 0;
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
