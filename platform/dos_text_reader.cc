// DOS text-mode reading over mapped windows or a read buffer, with fgets(buf, 1024) pieces and raw
// positions.
#include "platform/dos_text_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/file_io.h"
#include "platform/mapped_window_guard.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr char CTRL_Z = 0x1A;
// Room kept beyond the read size for the unread bytes that move to the buffer's front, so that the
// buffer is made once and used again: the unread bytes of a refill are fewer than this.
constexpr std::size_t READ_ROOM_FOR_UNREAD = 64 * 1024;
// The bytes looked through for a Ctrl-Z at a time. Small enough that they are still in the cache
// when the scan goes over them right after.
constexpr std::size_t CTRL_Z_STEP = 32 * 1024;
// How far ahead of the bytes being passed over the next ones are asked from memory, so that the
// wait for memory overlaps the work on the bytes before them instead of following it.
constexpr std::size_t PREFETCH_AHEAD = 2 * CTRL_Z_STEP;

// The bytes end at the size of the start. A file cut short since may have handed out zero bytes in
// place of its last ones without a read failing (the rest of a page past its new end reads as
// zeros): then the end is a read error. Returns false, as there are no more bytes.
bool endAtSizeOfStart(DosTextReader& reader) {
  if (!dosSizeKept(reader)) reader.readError = true;
  return false;
}

// The index tells where bytes stand in data: when they move, it no longer holds.
void invalidateIndex(DosTextReader& reader) { reader.index.base = reader.index.end = 0; }

// Passing over lines and indexing them look for a Ctrl-Z themselves in the bytes they go over,
// which they hold in registers then: a search ahead of them would go over the bytes once more,
// and bring them from memory. So they may look at all the bytes at hand, and make those they found
// without one usable. Once the text has ended (at a Ctrl-Z, the file's end or a read error) only
// the usable bytes are left to look at.
std::size_t lookableEnd(const DosTextReader& reader) { return reader.exhausted ? reader.limit : reader.available; }

// The bytes up to end, within lookableEnd, were looked through and hold no Ctrl-Z: they are
// usable. Once the text has ended no end lies beyond the usable bytes.
void searchedUpTo(DosTextReader& reader, std::size_t end) { reader.limit = std::max(reader.limit, end); }

void unmapWindow(DosTextReader& reader) {
  if (reader.window != nullptr) {
    if (unguardWindow(reader.window)) reader.readError = true;
    fileUnmap(reader.window, reader.windowLength);
  }
  reader.window = nullptr;
  reader.windowLength = 0;
}

// The page cache holds a file in folios of up to 2 MiB where it can (one written or read back in
// large pieces), and the kernel maps a folio of 2 MiB that a mapping holds whole by one page-table
// entry: one page fault for it instead of one for every 16 pages of 4 KiB, and one entry to make
// and to remove again instead of 512. A window that ends at a multiple of 2 MiB of the file holds
// whole every such folio after its first one, and the next window, which starts shortly before
// that end, does too.
constexpr std::uint64_t FOLIO_ALIGNMENT = 2 * 1024 * 1024;

// Where a window ends: at a multiple of the largest power of two up to FOLIO_ALIGNMENT and up to
// half a window, so that a window is less than half a window longer than it would be otherwise;
// at least at a multiple of the granularity at which a view may start (a power of two).
std::uint64_t windowAlignment(const DosTextReader& reader) {
  std::uint64_t alignment = mapGranularity();
  while (alignment * 2 <= std::min<std::uint64_t>(FOLIO_ALIGNMENT, reader.mapWindow / 2)) alignment *= 2;
  return alignment;
}

// Maps the window of the file that holds the next unread byte, from the start of its page (of its
// 64 KiB on Windows, where a view can start only there) up to a window boundary (see
// windowAlignment). The unread bytes are in it, and at least half a window after them: more than
// any caller of refill leaves unread, so it always brings new bytes. A window is a window's length
// long, or longer up to the boundary, unless the next unread byte lies more than half a window
// into it, which only a granularity as large as a small window brings about. The window before is
// unmapped first, so that no more than one is ever in memory. False when mapping fails: the bytes
// are then read from the next unread one on, and no more windows are mapped.
bool mapNextWindow(DosTextReader& reader) {
  const std::uint64_t position = reader.dataOffset + reader.cursor;
  const std::uint64_t searchedEnd = reader.dataOffset + reader.limit;
  const std::uint64_t start = position - position % mapGranularity();
  const std::uint64_t alignment = windowAlignment(reader);
  const std::uint64_t least = std::max<std::uint64_t>(reader.mapWindow, position - start + reader.mapWindow / 2);
  const std::uint64_t end = (start + least + alignment - 1) / alignment * alignment;
  const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(end - start, reader.mappableSize - start));
  unmapWindow(reader);
  invalidateIndex(reader);
  const void* window = fileMap(reader.fd, start, length);
  if (window == nullptr) {
    reader.mappableSize = 0;
    reader.data = nullptr;
    reader.dataOffset = position;
    reader.cursor = reader.limit = reader.available = 0;
    return false;
  }
  // Without a free guard a file cut short under the window would end the process: read it instead.
  if (!guardWindow(window, length)) {
    fileUnmap(window, length);
    reader.mappableSize = 0;
    reader.data = nullptr;
    reader.dataOffset = position;
    reader.cursor = reader.limit = reader.available = 0;
    return false;
  }
  reader.window = window;
  reader.windowLength = length;
  reader.data = static_cast<const char*>(window);
  reader.dataOffset = start;
  reader.cursor = static_cast<std::size_t>(position - start);
  reader.limit = static_cast<std::size_t>(searchedEnd - start);
  reader.available = length;
  return true;
}

// Reads more of the file into the buffer after the unread bytes, which move to its front first,
// at most the reader's read size of them. A window still mapped (a reader that mapped the file
// and reads it now) is unmapped once its unread bytes are in the buffer. False when nothing more
// could be read.
bool readMore(DosTextReader& reader) {
  const std::size_t unread = reader.available - reader.cursor;
  const std::size_t readSize = reader.readSize;
  if (reader.buffer.size() < unread + readSize) {
    // The unread bytes may be in the buffer being replaced: copied before it goes.
    std::vector<char> larger(unread + readSize + READ_ROOM_FOR_UNREAD);
    if (unread > 0) std::memcpy(larger.data(), reader.data + reader.cursor, unread);
    reader.buffer.swap(larger);
  } else if (unread > 0) {
    std::memmove(reader.buffer.data(), reader.data + reader.cursor, unread);
  }
  unmapWindow(reader);
  reader.dataOffset += reader.cursor;
  reader.limit -= reader.cursor;
  reader.cursor = 0;
  reader.available = unread;
  reader.data = reader.buffer.data();
  invalidateIndex(reader);
  const std::uint64_t end = reader.dataOffset + unread;
  if (!reader.positional && reader.readOffset != end) {
    if (!fileSeek(reader.fd, end)) {
      reader.readError = true;
      return false;
    }
    reader.readOffset = end;
  }
  char* const into = reader.buffer.data() + unread;
  std::size_t room = std::min(reader.buffer.size() - unread, readSize);
  if (reader.sizeAtStart != DOS_SIZE_UNKNOWN) {
    if (end >= reader.sizeAtStart) return endAtSizeOfStart(reader);
    room = static_cast<std::size_t>(std::min<std::uint64_t>(room, reader.sizeAtStart - end));
  }
  const long long got = reader.positional ? fileReadAt(reader.fd, into, room, end) : fileRead(reader.fd, into, room);
  if (got <= 0) {
    // Nothing more where the size of the start said there were bytes: the file was cut short.
    reader.readError = got < 0 || reader.sizeAtStart != DOS_SIZE_UNKNOWN;
    return false;
  }
  reader.readOffset += static_cast<std::uint64_t>(got);
  reader.available += static_cast<std::size_t>(got);
  return true;
}

// Brings the bytes after those at hand: maps them, or reads them. A mapped file at its end stays
// mapped, so that a seek back within the window needs no call of the system. False when there
// are none.
bool fetch(DosTextReader& reader) {
  if (reader.mappableSize > 0) {
    if (reader.dataOffset + reader.available >= reader.mappableSize) return endAtSizeOfStart(reader);
    if (mapNextWindow(reader)) return true;
  }
  return readMore(reader);
}

// Makes more bytes usable after the unread ones: the next stretch of those at hand is looked
// through for a Ctrl-Z, which ends the text; when all at hand have been, more are fetched.
// Returns false when no more bytes became usable.
bool refill(DosTextReader& reader) {
  // The file was cut short under the window: what was read from it since are zero bytes. Looked at
  // before the end of the text, which a seek back into the window may have reached among them.
  if (reader.window != nullptr && windowLost(reader.window)) {
    reader.readError = true;
    reader.exhausted = true;
    return false;
  }
  if (reader.exhausted) return false;
  if (reader.limit == reader.available && !fetch(reader)) {
    reader.exhausted = true;
    return false;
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
  piece.plain = false;
  return true;
}

// A CR, which text mode drops, or a NUL, which ends the text as C string functions see it: the
// bytes that keep a piece from being its text as it stands.
bool isSpecial(char c) { return c == '\r' || c == '\0'; }

// Where a line ends within the n bytes at p: the index of its LF (n when there is none) and of its
// first CR or NUL (n or more when there is none before the LF).
struct LineEnd {
  std::size_t lineFeed;
  std::size_t firstSpecial;
};

// Lines are short: the LF and the special bytes are looked for together, 16 bytes at a time,
// inline, which is several times cheaper than calls of memchr.
LineEnd findLineEnd(const char* p, std::size_t n) {
  std::size_t firstSpecial = n;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i nul = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const auto lineFeeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    const auto specials =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, nul))));
    if (specials != 0 && firstSpecial == n) firstSpecial = i + static_cast<std::size_t>(std::countr_zero(specials));
    if (lineFeeds != 0) return {i + static_cast<std::size_t>(std::countr_zero(lineFeeds)), firstSpecial};
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == '\n') return {i, firstSpecial};
    if (isSpecial(p[i]) && firstSpecial == n) firstSpecial = i;
  }
  return {n, firstSpecial};
}

// The set bits of a mask. Without the popcnt instruction (not in the baseline x86-64) the SWAR
// form, as std::popcount would call a library routine.
int bitCount(std::uint64_t bits) {
#if defined(__POPCNT__)
  return std::popcount(bits);
#else
  bits = bits - ((bits >> 1) & 0x5555555555555555ull);
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((bits * 0x0101010101010101ull) >> 56);
#endif
}

// The bit masks of one word of bytes for the line index: its LFs, and its CRs and NULs.
struct WordMasks {
  std::uint64_t lineFeeds = 0;
  std::uint64_t specials = 0;
};

#if defined(__SSE2__)
// The movemask of 16 byte tests, placed as part `part` of a 64-bit mask.
std::uint64_t maskPart(__m128i equal, int part) {
  return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(equal))} << (16 * part);
}
#endif

WordMasks wordMasks(const char* p) {
  WordMasks masks;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i nul = _mm_setzero_si128();
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    masks.lineFeeds |= maskPart(_mm_cmpeq_epi8(bytes, lf), part);
    masks.specials |= maskPart(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, nul)), part);
  }
#else
  for (std::size_t i = 0; i < DOS_INDEX_WORD; ++i) {
    masks.lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
    masks.specials |= std::uint64_t{isSpecial(p[i])} << i;
  }
#endif
  return masks;
}

// The masks of the n < DOS_INDEX_WORD bytes at p, byte by byte: the last bytes indexed, which a
// whole word would read beyond.
WordMasks partWordMasks(const char* p, std::size_t n) {
  WordMasks masks;
  for (std::size_t i = 0; i < n; ++i) {
    masks.lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
    masks.specials |= std::uint64_t{isSpecial(p[i])} << i;
  }
  return masks;
}

void addWord(DosLineIndex& index, std::size_t word, const WordMasks& masks) {
  index.lineFeeds[word] = masks.lineFeeds;
  index.specials[word] = masks.specials;
}

// Tells the index whether every CR and NUL of its words stands right before an LF of theirs; the
// word after them is the index's last, all zero.
void notePlainness(DosLineIndex& index, std::size_t words) {
  std::uint64_t stray = 0;
  for (std::size_t word = 0; word < words; ++word) {
    stray |= index.specials[word] & ~(index.lineFeeds[word] >> 1 | index.lineFeeds[word + 1] << 63);
  }
  index.allPlain = stray == 0;
}

// Indexes the given whole words at bytes.
void indexWords(DosLineIndex& index, const char* bytes, std::size_t words) {
  for (std::size_t word = 0; word < words; ++word) addWord(index, word, wordMasks(bytes + word * DOS_INDEX_WORD));
}

#if defined(__x86_64__)
// The movemasks of 64 byte tests in two vectors, as one 64-bit mask.
[[gnu::target("avx2")]] std::uint64_t maskOfAvx2(__m256i equal0, __m256i equal1) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(equal0))} |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(equal1))} << 32;
}

// The same with AVX2, where the processor has it (nearly every one since 2013): a word is two
// vectors instead of four, each test one instruction without copies of its operands.
[[gnu::target("avx2")]] WordMasks wordMasksAvx2(const char* p) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i nul = _mm256_setzero_si256();
  const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  WordMasks masks;
  masks.lineFeeds = maskOfAvx2(_mm256_cmpeq_epi8(b0, lf), _mm256_cmpeq_epi8(b1, lf));
  masks.specials = maskOfAvx2(_mm256_or_si256(_mm256_cmpeq_epi8(b0, cr), _mm256_cmpeq_epi8(b0, nul)),
                              _mm256_or_si256(_mm256_cmpeq_epi8(b1, cr), _mm256_cmpeq_epi8(b1, nul)));
  return masks;
}

[[gnu::target("avx2")]] void indexWordsAvx2(DosLineIndex& index, const char* bytes, std::size_t words) {
  for (std::size_t word = 0; word < words; ++word) addWord(index, word, wordMasksAvx2(bytes + word * DOS_INDEX_WORD));
}

// Builds the index at base over all the bytes an index holds, which are at hand there, as buildIndex
// would: inline where a pass over lines stops, rather than in calls after it. False, with nothing
// indexed, when they hold a Ctrl-Z; else they are usable.
[[gnu::target("avx2"), gnu::always_inline]] inline bool indexWholeAvx2(DosTextReader& reader, std::size_t base) {
  const char* const bytes = reader.data + base;
  const __m256i ctrlZ = _mm256_set1_epi8(CTRL_Z);
  __m256i anyCtrlZ = _mm256_setzero_si256();
  for (std::size_t part = 0; part < DOS_INDEX_WORDS * DOS_INDEX_WORD / 32; ++part) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
    anyCtrlZ = _mm256_or_si256(anyCtrlZ, _mm256_cmpeq_epi8(here, ctrlZ));
  }
  if (!_mm256_testz_si256(anyCtrlZ, anyCtrlZ)) return false;
  DosLineIndex& index = reader.index;
  index.base = base;
  index.end = base + DOS_INDEX_WORDS * DOS_INDEX_WORD;
  for (std::size_t word = 0; word < DOS_INDEX_WORDS; ++word) {
    addWord(index, word, wordMasksAvx2(bytes + word * DOS_INDEX_WORD));
  }
  index.lineFeeds[DOS_INDEX_WORDS] = index.specials[DOS_INDEX_WORDS] = 0;
  notePlainness(index, DOS_INDEX_WORDS);
  searchedUpTo(reader, index.end);
  return true;
}
#endif

// Indexes the usable bytes from the cursor on, up to DOS_INDEX_WORDS words of them. When fewer are
// usable, those at hand up to there are looked through for a Ctrl-Z first, or the search of refill
// is brought forward when they are not at hand or hold one.
void buildIndex(DosTextReader& reader) {
  constexpr std::size_t INDEX_BYTES = DOS_INDEX_WORDS * DOS_INDEX_WORD;
  if (reader.limit - reader.cursor < INDEX_BYTES) {
    const std::size_t indexEnd = reader.cursor + INDEX_BYTES;
    if (lookableEnd(reader) >= indexEnd &&
        std::memchr(reader.data + reader.limit, CTRL_Z, indexEnd - reader.limit) == nullptr) {
      searchedUpTo(reader, indexEnd);
    } else {
      refill(reader);
    }
  }
  DosLineIndex& index = reader.index;
  index.base = reader.cursor;
  index.end = std::min(reader.limit, reader.cursor + INDEX_BYTES);
  const char* const bytes = reader.data + index.base;
  const std::size_t length = index.end - index.base;
  const std::size_t whole = length / DOS_INDEX_WORD;
#if defined(__x86_64__)
  if (reader.avx2) {
    indexWordsAvx2(index, bytes, whole);
  } else {
    indexWords(index, bytes, whole);
  }
#else
  indexWords(index, bytes, whole);
#endif
  std::size_t words = whole;
  if (length > whole * DOS_INDEX_WORD) {
    addWord(index, words, partWordMasks(bytes + whole * DOS_INDEX_WORD, length - whole * DOS_INDEX_WORD));
    ++words;
  }
  index.lineFeeds[words] = index.specials[words] = 0;
  notePlainness(index, words);
}

// Whether the line that starts at p may begin with first once text mode has dropped its CRs. CRs
// up to the end of the usable bytes leave it open: the line is then taken as one that may.
bool mayBeginWith(const char* p, const char* end, char first) {
  while (p < end && *p == '\r') ++p;
  return p == end || *p == first;
}

// Passing over lines looks at the bytes 64 at a time, from the byte after the first one of the line
// being passed over. A word of them holds a line that may begin with first where a byte follows an
// LF and is first itself, or a CR that is not the CR of an empty line: the byte before each word
// and the byte after it are looked at too, so both must be usable. The lines passed are counted as
// the line starts in the words passed.
//
// Without a line start in a stretch of this many words, one after the other from where a pass
// began, a line may be longer than a piece: no line of 1023 bytes and more fits between two LFs
// without holding such a stretch.
constexpr std::size_t LONG_LINE_WORDS = 8;

// Asks for the bytes PREFETCH_AHEAD after p from memory, whether or not they are at hand: a
// prefetch never faults, and one of an address that nothing is mapped at is dropped. The address is
// made as a number, as a pointer may not point past its bytes.
[[gnu::always_inline]] inline void prefetchAhead(const char* p) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + PREFETCH_AHEAD));
}

// Where passing over whole words from the line at `from` (which cannot begin with first) comes to:
// a line start, the lines passed to get there, whether that line may begin with first, and whether
// the pass has built the line index there already.
struct Passed {
  std::size_t at;
  std::uint64_t lines;
  bool mayBeWanted;
  bool indexed = false;
};

// The words that a pass from the line at `from` may look at: those whose byte after them comes
// before end.
std::size_t wordsBefore(std::size_t from, std::size_t end) {
  constexpr std::size_t AROUND = DOS_INDEX_WORD + 2;
  return end - from >= AROUND ? (end - from - AROUND) / DOS_INDEX_WORD + 1 : 0;
}

// The start of the last line that starts in (from, to], after the last LF of [from, to); from when
// there is none.
std::size_t lastLineStart(const char* data, std::size_t from, std::size_t to) {
  for (std::size_t at = to; at > from; --at) {
    if (data[at - 1] == '\n') return at;
  }
  return from;
}

// Where a pass that passed the words before wordStart, with lineStarts line starts in them, ends
// when it does not stop at a wanted line: at the last of those line starts.
Passed passedBefore(const DosTextReader& reader, std::size_t from, std::size_t wordStart, std::uint64_t lineStarts) {
  return {lastLineStart(reader.data, from, wordStart - 1), lineStarts, false, false};
}

// Where a pass ends that comes to a word holding a Ctrl-Z at wordStart: before it, as passedBefore
// tells, with the words before it usable. The Ctrl-Z itself is left for refill to find, which ends
// the text there.
Passed passedBeforeCtrlZ(DosTextReader& reader, std::size_t from, std::size_t wordStart, std::uint64_t lineStarts) {
  searchedUpTo(reader, wordStart);
  return passedBefore(reader, from, wordStart, lineStarts);
}

// Looks through the candidates of the word at wordStart (the bits of line starts that may begin with
// first) for a line that may, once its CRs are dropped. When there is one, passed tells where it
// is, with the line starts of the word up to it added to lineStarts.
template <bool POPCNT>
[[gnu::always_inline]] inline bool foundWanted(const DosTextReader& reader, std::size_t wordStart, std::uint64_t starts,
                                               std::uint64_t candidates, std::uint64_t lineStarts, char first,
                                               Passed& passed) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const auto bit = std::countr_zero(candidates);
    const std::size_t start = wordStart + static_cast<std::size_t>(bit);
    if (mayBeginWith(reader.data + start, reader.data + reader.limit, first)) {
      const std::uint64_t startsUpTo = starts & (~std::uint64_t{0} >> (63 - bit));
      int count;
      if constexpr (POPCNT) {
        count = __builtin_popcountll(startsUpTo);
      } else {
        count = bitCount(startsUpTo);
      }
      passed = {start, lineStarts + static_cast<std::uint64_t>(count), true, false};
      return true;
    }
  }
  return false;
}

#if defined(__SSE2__)
// The bytes of a 16-byte vector added up.
std::uint64_t byteSum(__m128i bytes) {
  const __m128i halves = _mm_sad_epu8(bytes, _mm_setzero_si128());
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}
#else
// The bits of the line starts of the word at p, and of those bytes at which a line may begin with
// first, byte by byte.
struct StartMasks {
  std::uint64_t starts = 0;
  std::uint64_t mayBeWanted = 0;
  bool holdsCtrlZ = false;
};

StartMasks startMasks(const char* p, char first) {
  StartMasks masks;
  for (std::size_t i = 0; i < DOS_INDEX_WORD; ++i) {
    masks.starts |= std::uint64_t{p[i - 1] == '\n'} << i;
    const bool crNotEmpty = p[i] == '\r' && p[i + 1] != '\n';
    masks.mayBeWanted |= std::uint64_t{p[i] == first || crNotEmpty} << i;
    masks.holdsCtrlZ = masks.holdsCtrlZ || p[i] == CTRL_Z;
  }
  return masks;
}
#endif

// Passes over the lines from the one at `from` on, a word at a time, through the words whose byte
// after them comes before end (at most the end of the bytes a pass may look at): up to the first
// line that may begin with first, or else to the last line start in the words passed, or before
// the first word that holds a Ctrl-Z. The words passed are usable after it. With the baseline
// instructions: 16 bytes at a time, the line starts counted in the bytes of a vector (at most 4 a
// word, 32 a stretch).
Passed passOverWords(DosTextReader& reader, std::size_t from, std::size_t end, char first) {
  const std::size_t words = wordsBefore(from, end);
  const char* const bytes = reader.data + from + 1;
  std::size_t word = 0;
  std::uint64_t lineStarts = 0;
  Passed passed;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i wanted = _mm_set1_epi8(first);
  const __m128i ctrlZ = _mm_set1_epi8(CTRL_Z);
  while (word < words) {
    const std::size_t stretch = word;
    const std::size_t stretchEnd = std::min(words, word + LONG_LINE_WORDS);
    __m128i starts = _mm_setzero_si128();
    for (; word < stretchEnd; ++word) {
      const char* p = bytes + word * DOS_INDEX_WORD;
      prefetchAhead(p);
      __m128i start[4], candidates[4];
      __m128i ctrlZs = _mm_setzero_si128();
      for (int part = 0; part < 4; ++part) {
        const char* at = p + 16 * part;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        start[part] = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1)), lf);
        const __m128i beforeLf = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), lf);
        const __m128i crNotEmpty = _mm_andnot_si128(beforeLf, _mm_cmpeq_epi8(here, cr));
        candidates[part] = _mm_and_si128(start[part], _mm_or_si128(_mm_cmpeq_epi8(here, wanted), crNotEmpty));
        ctrlZs = _mm_or_si128(ctrlZs, _mm_cmpeq_epi8(here, ctrlZ));
      }
      const __m128i anyCandidate = _mm_or_si128(
          _mm_or_si128(_mm_or_si128(candidates[0], candidates[1]), _mm_or_si128(candidates[2], candidates[3])), ctrlZs);
      if (_mm_movemask_epi8(anyCandidate) != 0) {
        const std::size_t wordStart = from + 1 + word * DOS_INDEX_WORD;
        if (_mm_movemask_epi8(ctrlZs) != 0) return passedBeforeCtrlZ(reader, from, wordStart, lineStarts + byteSum(starts));
        searchedUpTo(reader, wordStart + DOS_INDEX_WORD);
        std::uint64_t startBits = 0, candidateBits = 0;
        for (int part = 0; part < 4; ++part) {
          startBits |= maskPart(start[part], part);
          candidateBits |= maskPart(candidates[part], part);
        }
        if (foundWanted<false>(reader, wordStart, startBits, candidateBits, lineStarts + byteSum(starts), first, passed)) {
          return passed;
        }
      }
      starts = _mm_sub_epi8(_mm_sub_epi8(starts, start[0]), start[1]);
      starts = _mm_sub_epi8(_mm_sub_epi8(starts, start[2]), start[3]);
    }
    searchedUpTo(reader, from + 1 + word * DOS_INDEX_WORD);
    const std::uint64_t stretchStarts = byteSum(starts);
    lineStarts += stretchStarts;
    if (stretchStarts == 0 && word - stretch == LONG_LINE_WORDS) {
      word = stretch;
      break;
    }
  }
#else
  // The same stretches of LONG_LINE_WORDS words as above: one without a line start holds a line
  // that may be longer than a piece, which is left to be measured alone.
  while (word < words) {
    const std::size_t stretch = word;
    const std::size_t stretchEnd = std::min(words, word + LONG_LINE_WORDS);
    std::uint64_t stretchStarts = 0;
    for (; word < stretchEnd; ++word) {
      const StartMasks masks = startMasks(bytes + word * DOS_INDEX_WORD, first);
      const std::size_t wordStart = from + 1 + word * DOS_INDEX_WORD;
      if (masks.holdsCtrlZ) return passedBeforeCtrlZ(reader, from, wordStart, lineStarts + stretchStarts);
      searchedUpTo(reader, wordStart + DOS_INDEX_WORD);
      if (foundWanted<false>(reader, wordStart, masks.starts, masks.starts & masks.mayBeWanted, lineStarts + stretchStarts,
                             first, passed)) {
        return passed;
      }
      stretchStarts += static_cast<std::uint64_t>(bitCount(masks.starts));
    }
    lineStarts += stretchStarts;
    if (stretchStarts == 0 && word - stretch == LONG_LINE_WORDS) {
      word = stretch;
      break;
    }
  }
#endif
  return passedBefore(reader, from, from + 1 + word * DOS_INDEX_WORD, lineStarts);
}

#if defined(__x86_64__)
// The same with AVX2 and popcnt: 32 bytes at a time, each test one instruction that reads its
// bytes itself.
[[gnu::target("avx2")]] std::uint64_t byteSumAvx2(__m256i bytes) {
  const __m256i quarters = _mm256_sad_epu8(bytes, _mm256_setzero_si256());
  const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(quarters), _mm256_extracti128_si256(quarters, 1));
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}

// Unlike the pass above, it builds the line index at a line that may begin with first, when the
// whole index's bytes are at hand there and hold no Ctrl-Z. Inline in skipLinesAvx2, its one
// caller.
[[gnu::target("avx2,popcnt")]] inline Passed passOverWordsAvx2(DosTextReader& reader, std::size_t from, std::size_t end,
                                                        char first) {
  const std::size_t words = wordsBefore(from, end);
  const char* const bytes = reader.data + from + 1;
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i wanted = _mm256_set1_epi8(first);
  const __m256i ctrlZ = _mm256_set1_epi8(CTRL_Z);
  std::size_t word = 0;
  std::uint64_t lineStarts = 0;
  Passed passed;
  while (word < words) {
    const std::size_t stretch = word;
    const std::size_t stretchEnd = std::min(words, word + LONG_LINE_WORDS);
    __m256i starts = _mm256_setzero_si256();
    for (; word < stretchEnd; ++word) {
      const char* p = bytes + word * DOS_INDEX_WORD;
      prefetchAhead(p);
      __m256i start[2], candidates[2], ctrlZs[2];
      for (int part = 0; part < 2; ++part) {
        const char* at = p + 32 * part;
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        start[part] = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1)), lf);
        const __m256i beforeLf = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1)), lf);
        const __m256i crNotEmpty = _mm256_andnot_si256(beforeLf, _mm256_cmpeq_epi8(here, cr));
        candidates[part] = _mm256_and_si256(start[part], _mm256_or_si256(_mm256_cmpeq_epi8(here, wanted), crNotEmpty));
        ctrlZs[part] = _mm256_cmpeq_epi8(here, ctrlZ);
      }
      const __m256i anyCtrlZ = _mm256_or_si256(ctrlZs[0], ctrlZs[1]);
      const __m256i anyCandidate = _mm256_or_si256(_mm256_or_si256(candidates[0], candidates[1]), anyCtrlZ);
      if (!_mm256_testz_si256(anyCandidate, anyCandidate)) {
        const std::size_t wordStart = from + 1 + word * DOS_INDEX_WORD;
        if (!_mm256_testz_si256(anyCtrlZ, anyCtrlZ)) {
          return passedBeforeCtrlZ(reader, from, wordStart, lineStarts + byteSumAvx2(starts));
        }
        searchedUpTo(reader, wordStart + DOS_INDEX_WORD);
        if (foundWanted<true>(reader, wordStart, maskOfAvx2(start[0], start[1]), maskOfAvx2(candidates[0], candidates[1]),
                              lineStarts + byteSumAvx2(starts), first, passed)) {
          passed.indexed = lookableEnd(reader) - passed.at >= DOS_INDEX_WORDS * DOS_INDEX_WORD &&
                           indexWholeAvx2(reader, passed.at);
          return passed;
        }
      }
      starts = _mm256_sub_epi8(_mm256_sub_epi8(starts, start[0]), start[1]);
    }
    searchedUpTo(reader, from + 1 + word * DOS_INDEX_WORD);
    const std::uint64_t stretchStarts = byteSumAvx2(starts);
    lineStarts += stretchStarts;
    if (stretchStarts == 0 && word - stretch == LONG_LINE_WORDS) {
      word = stretch;
      break;
    }
  }
  return passedBefore(reader, from, from + 1 + word * DOS_INDEX_WORD, lineStarts);
}
#endif

// A reader just opened: nothing at hand, nothing read.
void resetReader(DosTextReader& reader) {
  reader.data = nullptr;
  reader.dataOffset = reader.readOffset = 0;
  reader.cursor = reader.limit = reader.available = 0;
  reader.exhausted = reader.readError = false;
  invalidateIndex(reader);
#if defined(__x86_64__)
  reader.avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#endif
}

}  // namespace

bool dosOpen(DosTextReader& reader, const std::string& path) {
  int fd = fileOpenForReading(path);
  if (fd < 0) return false;
  FileStatus status;
  const bool statFailed = !fileStatus(fd, status);
  if (statFailed || status.kind == FileKind::Directory) {
    const int error = statFailed ? errno : EISDIR;
    fileClose(fd);
    errno = error;
    return false;
  }
  reader.fd = fd;
  reader.positional = status.kind == FileKind::Regular;
  // A regular file that tells the size 0 is read to the end of its reads, as a /proc file tells no
  // size in its 0.
  const bool toldSize = reader.positional && status.size > 0;
  reader.sizeAtStart = toldSize ? status.size : DOS_SIZE_UNKNOWN;
  reader.modifiedAtStart = status.modified;
  reader.mappableSize = toldSize ? reader.sizeAtStart : 0;
  resetReader(reader);
  return true;
}

bool dosOpenSharing(DosTextReader& reader, const DosTextReader& from) {
  if (!from.positional) return false;
  int fd = fileDuplicate(from.fd);
  if (fd < 0) return false;
  reader.fd = fd;
  reader.positional = true;
  reader.mappableSize = from.mappableSize;
  reader.sizeAtStart = from.sizeAtStart;
  reader.modifiedAtStart = from.modifiedAtStart;
  resetReader(reader);
  reader.avx2 = from.avx2;
  return true;
}

void dosClose(DosTextReader& reader) {
  unmapWindow(reader);
  if (reader.fd >= 0) fileClose(reader.fd);
  reader.fd = -1;
  reader.data = nullptr;
  reader.cursor = reader.limit = reader.available = 0;
  invalidateIndex(reader);
  reader.buffer.clear();
  reader.buffer.shrink_to_fit();
}

bool dosReadPieceFromBytes(DosTextReader& reader, Piece& piece) {
  // The index does not reach as far as the next 64 bytes: indexed at the cursor, the line may be
  // read from the index after all.
  if (reader.cursor - reader.index.base >= reader.index.end - reader.index.base ||
      reader.index.end - reader.cursor < DOS_INDEX_WORD) {
    buildIndex(reader);
    if (dosReadIndexedPiece(reader, piece)) return true;
  }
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
      piece.plain = end.firstSpecial + 1 >= end.lineFeed;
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
      piece.plain = end.firstSpecial + 1 >= unread;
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

namespace {

// dosSkipLinesNotStartingWith, with the pass over words in AVX2 when Avx2 holds: inline in the
// functions below, each compiled for its instructions, so that the pass is inline in it too.
template <bool Avx2>
[[gnu::always_inline]] inline std::uint64_t skipLinesNotStartingWith(DosTextReader& reader, char first) {
  // Passing over lines looks this far ahead at a time: more bytes are brought to hand first when
  // fewer are.
  constexpr std::size_t PASS_AHEAD = 16 * 1024;
  std::uint64_t passed = 0;
  for (;;) {
    while (reader.available - reader.cursor < PASS_AHEAD && refill(reader)) {
    }
    const std::size_t from = reader.cursor;
    const std::size_t lookable = lookableEnd(reader);
    const std::uint64_t stopAt = reader.stopAt;
    const std::uint64_t cursorOffset = reader.dataOffset + from;
    // The line's first byte is not among those the pass looks at: only a usable one is passed.
    if (cursorOffset == stopAt || mayBeginWith(reader.data + from, reader.data + reader.limit, first)) return passed;
    // Passing stops before the stop line when it stands among the bytes it may look at.
    const std::size_t end = stopAt > cursorOffset && stopAt - cursorOffset <= lookable - from
                                ? static_cast<std::size_t>(stopAt - reader.dataOffset)
                                : lookable;
    Passed words;
#if defined(__x86_64__)
    if constexpr (Avx2) {
      words = passOverWordsAvx2(reader, from, end, first);
    } else {
      words = passOverWords(reader, from, end, first);
    }
#else
    words = passOverWords(reader, from, end, first);
#endif
    passed += words.lines;
    reader.cursor = words.at;
    if (words.mayBeWanted) {
      if (!words.indexed) buildIndex(reader);
      return passed;
    }
    if (words.at > from) continue;
    // The line at the cursor, one by one: it ends near the end of the usable bytes or of the
    // stretch, or it may be longer than a piece.
    const std::size_t unread = reader.limit - from;
    const std::size_t within = std::min(unread, PIECE_MAX);
    const LineEnd lineEnd = findLineEnd(reader.data + from, within);
    if (lineEnd.lineFeed < within) {
      ++passed;
      reader.cursor = from + lineEnd.lineFeed + 1;
      continue;
    }
    if (unread >= PIECE_MAX || reader.exhausted || !refill(reader)) return passed;
  }
}

// Out of line, as the AVX2 one is, so that the choice between them is a jump.
[[gnu::noinline]] std::uint64_t skipLinesBaseline(DosTextReader& reader, char first) {
  return skipLinesNotStartingWith<false>(reader, first);
}

#if defined(__x86_64__)
[[gnu::target("avx2,popcnt")]] std::uint64_t skipLinesAvx2(DosTextReader& reader, char first) {
  return skipLinesNotStartingWith<true>(reader, first);
}
#endif

}  // namespace

std::uint64_t dosSkipLinesNotStartingWith(DosTextReader& reader, char first) {
#if defined(__x86_64__)
  if (reader.avx2) return skipLinesAvx2(reader, first);
#endif
  return skipLinesBaseline(reader, first);
}

int dosGetChar(DosTextReader& reader) {
  for (;;) {
    if (reader.cursor == reader.limit && !refill(reader)) return -1;
    char c = reader.data[reader.cursor++];
    if (c != '\r') return static_cast<unsigned char>(c);
  }
}

bool dosSeek(DosTextReader& reader, std::uint64_t offset) {
  // Within the usable bytes they are already at hand; a Ctrl-Z found there still ends the text.
  if (offset >= reader.dataOffset && offset <= reader.dataOffset + reader.limit) {
    reader.cursor = static_cast<std::size_t>(offset - reader.dataOffset);
    return true;
  }
  // A file that is only read from its descriptor's position must be able to go there now; a
  // mapped one maps it when it is read, and one read at given offsets reads it there.
  if (reader.mappableSize == 0 && !reader.positional) {
    if (!fileSeek(reader.fd, offset)) return false;
    reader.readOffset = offset;
  }
  reader.dataOffset = offset;
  reader.cursor = reader.limit = reader.available = 0;
  reader.exhausted = reader.readError = false;
  invalidateIndex(reader);
  return true;
}

bool dosReadFailed(const DosTextReader& reader) {
  return reader.readError || (reader.window != nullptr && windowLost(reader.window));
}

bool dosSizeKept(const DosTextReader& reader) {
  if (reader.sizeAtStart == DOS_SIZE_UNKNOWN) return true;
  FileStatus status;
  return fileStatus(reader.fd, status) && status.size >= reader.sizeAtStart;
}

bool dosCanReadAgain(const DosTextReader& reader) {
  return reader.positional && reader.sizeAtStart != DOS_SIZE_UNKNOWN;
}

bool dosUnchangedSinceStart(const DosTextReader& reader) {
  FileStatus status;
  return dosCanReadAgain(reader) && !dosReadFailed(reader) && fileStatus(reader.fd, status) &&
         status.size == reader.sizeAtStart && status.modified == reader.modifiedAtStart;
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
