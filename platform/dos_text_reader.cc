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
// What one read() asks for when the file is read rather than mapped.
constexpr std::size_t READ_SIZE = 256 * 1024;
// Room kept beyond READ_SIZE for the unread bytes that move to the buffer's front, so that the
// buffer is made once and used again: the unread bytes of a refill are fewer than this.
constexpr std::size_t READ_ROOM_FOR_UNREAD = 64 * 1024;
// The bytes looked through for a Ctrl-Z at a time. Small enough that they are still in the cache
// when the scan goes over them right after.
constexpr std::size_t CTRL_Z_STEP = 32 * 1024;
// How far ahead of the bytes being passed over the next ones are asked from memory. The Ctrl-Z
// search then finds them in the cache, and the wait for memory overlaps the work on the bytes
// before them instead of following it.
constexpr std::size_t PREFETCH_AHEAD = 2 * CTRL_Z_STEP;

std::size_t distance(const char* from, const char* to) { return static_cast<std::size_t>(to - from); }

// The bytes end at the size of the start. A file cut short since may have handed out zero bytes in
// place of its last ones without a read failing (the rest of a page past its new end reads as
// zeros): then the end is a read error. Returns false, as there are no more bytes.
bool endAtSizeOfStart(DosTextReader& reader) {
  if (!dosSizeKept(reader)) reader.readError = true;
  return false;
}

// The index tells where bytes stand in data: when they move, it no longer holds.
void invalidateIndex(DosTextReader& reader) { reader.index.base = reader.index.end = 0; }

void unmapWindow(DosTextReader& reader) {
  if (reader.window != nullptr) {
    if (unguardWindow(reader.window)) reader.readError = true;
    fileUnmap(reader.window, reader.windowLength);
  }
  reader.window = nullptr;
  reader.windowLength = 0;
}

// Maps the window of the file that holds the next unread byte, from the start of its page (of its
// 64 KiB on Windows, where a view can start only there). The unread bytes are in it, and at least
// half a window after them: more than any caller of refill leaves unread, so it always brings new
// bytes. A window is a window's length long unless the next unread byte lies more than half a
// window into it, which only a granularity as large as a small window brings about. The window
// before is unmapped first, so that no more than one is ever in memory. False when mapping fails:
// the bytes are then read from the next unread one on, and no more windows are mapped.
bool mapNextWindow(DosTextReader& reader) {
  const std::uint64_t position = reader.dataOffset + reader.cursor;
  const std::uint64_t searchedEnd = reader.dataOffset + reader.limit;
  const std::uint64_t start = position - position % mapGranularity();
  const std::uint64_t wanted = std::max<std::uint64_t>(reader.mapWindow, position - start + reader.mapWindow / 2);
  const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, reader.mappableSize - start));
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

// Reads more of the file into the buffer after the unread bytes, which move to its front first.
// False when nothing more could be read.
bool readMore(DosTextReader& reader) {
  const std::size_t unread = reader.available - reader.cursor;
  if (reader.buffer.size() < unread + READ_SIZE) {
    // The unread bytes may be in the buffer being replaced: copied before it goes.
    std::vector<char> larger(unread + READ_SIZE + READ_ROOM_FOR_UNREAD);
    if (unread > 0) std::memcpy(larger.data(), reader.data + reader.cursor, unread);
    reader.buffer.swap(larger);
  } else if (unread > 0) {
    std::memmove(reader.buffer.data(), reader.data + reader.cursor, unread);
  }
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
  std::size_t room = reader.buffer.size() - unread;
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
// form, as std::popcount would call a library routine in the innermost loop.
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

// The bit masks of one word of bytes: its LFs, its CRs and NULs, and its bytes equal to first; and
// the number of its LFs.
struct WordMasks {
  std::uint64_t lineFeeds = 0;
  std::uint64_t specials = 0;
  std::uint64_t firsts = 0;
  int lineFeedCount = 0;
};

WordMasks wordMasks(const char* p, char first) {
  WordMasks masks;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i nul = _mm_setzero_si128();
  const __m128i wanted = _mm_set1_epi8(first);
  const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
  const __m128i b3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
  const auto bits = [](__m128i equal, int part) {
    return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(equal))} << (16 * part);
  };
  const __m128i lf0 = _mm_cmpeq_epi8(b0, lf), lf1 = _mm_cmpeq_epi8(b1, lf);
  const __m128i lf2 = _mm_cmpeq_epi8(b2, lf), lf3 = _mm_cmpeq_epi8(b3, lf);
  masks.lineFeeds = bits(lf0, 0) | bits(lf1, 1) | bits(lf2, 2) | bits(lf3, 3);
  const auto special = [&](__m128i bytes) { return _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, nul)); };
  masks.specials = bits(special(b0), 0) | bits(special(b1), 1) | bits(special(b2), 2) | bits(special(b3), 3);
  masks.firsts = bits(_mm_cmpeq_epi8(b0, wanted), 0) | bits(_mm_cmpeq_epi8(b1, wanted), 1) |
                 bits(_mm_cmpeq_epi8(b2, wanted), 2) | bits(_mm_cmpeq_epi8(b3, wanted), 3);
  // The LFs counted where they were found: each equal byte is -1, and four of them sum to at most
  // -4 a byte; the sum of the bytes' absolute values comes in two halves. Cheaper than counting
  // the bits of the mask without a popcnt instruction.
  const __m128i lineFeedsNegated = _mm_add_epi8(_mm_add_epi8(lf0, lf1), _mm_add_epi8(lf2, lf3));
  const __m128i halves = _mm_sad_epu8(_mm_sub_epi8(nul, lineFeedsNegated), nul);
  masks.lineFeedCount = _mm_cvtsi128_si32(halves) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves));
#else
  for (std::size_t i = 0; i < DOS_INDEX_WORD; ++i) {
    masks.lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
    masks.specials |= std::uint64_t{isSpecial(p[i])} << i;
    masks.firsts |= std::uint64_t{p[i] == first} << i;
  }
  masks.lineFeedCount = bitCount(masks.lineFeeds);
#endif
  return masks;
}

// The masks of the n < DOS_INDEX_WORD bytes at p, byte by byte: the last bytes indexed, which a
// whole word would read beyond.
WordMasks partWordMasks(const char* p, std::size_t n, char first) {
  WordMasks masks;
  for (std::size_t i = 0; i < n; ++i) {
    masks.lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
    masks.specials |= std::uint64_t{isSpecial(p[i])} << i;
    masks.firsts |= std::uint64_t{p[i] == first} << i;
  }
  masks.lineFeedCount = bitCount(masks.lineFeeds);
  return masks;
}

// What indexing carries from one word to the next. The loops over words hold it in a local and
// return it, so that it stays in registers: written through a reference, it would be stored and
// loaded again at every word, as the index's arrays written in between might be the same memory.
struct IndexFill {
  // The last byte of the word before is an LF.
  std::uint64_t endsLine = 0;
  // The LFs so far.
  std::uint32_t lineFeeds = 0;
  // The words without an LF up to here, and the most of them in a row.
  int wordsWithoutLf = 0;
  int mostWordsWithoutLf = 0;
};

// Puts the masks of a word into the index.
[[gnu::always_inline]] inline void addWord(DosLineIndex& index, IndexFill& fill, std::size_t word,
                                           const WordMasks& masks) {
  // A line that starts at a CR may begin with first once its CRs are dropped, unless the CR ends
  // an empty line; a CR in the word's last byte is kept as one that may (the byte after it is not
  // looked at). A NUL is taken as a CR: it only brings a line to the exact test.
  const std::uint64_t mayBeWanted = masks.firsts | (masks.specials & ~(masks.lineFeeds >> 1));
  index.lineFeeds[word] = masks.lineFeeds;
  index.specials[word] = masks.specials;
  index.wantedStarts[word] = ((masks.lineFeeds << 1) | fill.endsLine) & mayBeWanted;
  index.lineFeedsBefore[word] = fill.lineFeeds;
  fill.endsLine = masks.lineFeeds >> 63;
  fill.lineFeeds += static_cast<std::uint32_t>(masks.lineFeedCount);
  fill.wordsWithoutLf = masks.lineFeeds == 0 ? fill.wordsWithoutLf + 1 : 0;
  fill.mostWordsWithoutLf = std::max(fill.mostWordsWithoutLf, fill.wordsWithoutLf);
}

[[gnu::always_inline]] inline void prefetchAhead(const char* p, const char* atHandEnd) {
  if (distance(p, atHandEnd) > PREFETCH_AHEAD) __builtin_prefetch(p + PREFETCH_AHEAD);
}

// Indexes the given whole words at bytes.
IndexFill indexWords(DosLineIndex& index, const char* bytes, std::size_t words, char first, const char* atHandEnd) {
  IndexFill fill;
  for (std::size_t word = 0; word < words; ++word) {
    const char* p = bytes + word * DOS_INDEX_WORD;
    prefetchAhead(p, atHandEnd);
    addWord(index, fill, word, wordMasks(p, first));
  }
  return fill;
}

#if defined(__x86_64__)
// The same with AVX2, where the processor has it (nearly every one since 2013): a word is two
// vectors instead of four, each test one instruction without copies of its operands, and the LFs
// counted by popcnt. This halves the work of indexing. The loop is the one above, compiled for
// these instructions.
[[gnu::target("avx2,popcnt")]] WordMasks wordMasksAvx2(const char* p, char first) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i nul = _mm256_setzero_si256();
  const __m256i wanted = _mm256_set1_epi8(first);
  const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i special0 = _mm256_or_si256(_mm256_cmpeq_epi8(b0, cr), _mm256_cmpeq_epi8(b0, nul));
  const __m256i special1 = _mm256_or_si256(_mm256_cmpeq_epi8(b1, cr), _mm256_cmpeq_epi8(b1, nul));
  WordMasks masks;
  masks.lineFeeds = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b0, lf)))} |
                    std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b1, lf)))} << 32;
  masks.specials = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(special0))} |
                   std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(special1))} << 32;
  masks.firsts = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b0, wanted)))} |
                 std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b1, wanted)))} << 32;
  masks.lineFeedCount = __builtin_popcountll(masks.lineFeeds);
  return masks;
}

[[gnu::target("avx2,popcnt")]] IndexFill indexWordsAvx2(DosLineIndex& index, const char* bytes, std::size_t words,
                                                        char first, const char* atHandEnd) {
  IndexFill fill;
  for (std::size_t word = 0; word < words; ++word) {
    const char* p = bytes + word * DOS_INDEX_WORD;
    prefetchAhead(p, atHandEnd);
    addWord(index, fill, word, wordMasksAvx2(p, first));
  }
  return fill;
}
#endif

// Indexes the usable bytes from the cursor on, up to DOS_INDEX_WORDS words of them, for lines that
// begin with first. Their Ctrl-Z search is brought forward first when they are fewer. Everything
// that passing over lines needs is worked out here, in one loop without a branch per line.
void buildIndex(DosTextReader& reader, char first) {
  constexpr std::size_t INDEX_BYTES = DOS_INDEX_WORDS * DOS_INDEX_WORD;
  // With an LF in every 8 words in a row, no two LFs are 576 bytes apart: every line is shorter
  // than a piece, and passing over lines need not measure them.
  constexpr int LONG_LINE_WORDS = 8;
  if (reader.limit - reader.cursor < INDEX_BYTES) refill(reader);
  DosLineIndex& index = reader.index;
  index.base = reader.cursor;
  index.end = std::min(reader.limit, reader.cursor + INDEX_BYTES);
  index.first = first;
  const char* const bytes = reader.data + index.base;
  const char* const atHandEnd = reader.data + reader.available;
  const std::size_t length = index.end - index.base;
  const std::size_t whole = length / DOS_INDEX_WORD;
#if defined(__x86_64__)
  IndexFill fill = reader.avx2 ? indexWordsAvx2(index, bytes, whole, first, atHandEnd)
                               : indexWords(index, bytes, whole, first, atHandEnd);
#else
  IndexFill fill = indexWords(index, bytes, whole, first, atHandEnd);
#endif
  std::size_t words = whole;
  if (length > whole * DOS_INDEX_WORD) {
    addWord(index, fill, words, partWordMasks(bytes + whole * DOS_INDEX_WORD, length - whole * DOS_INDEX_WORD, first));
    ++words;
  }
  index.lineFeeds[words] = index.specials[words] = index.wantedStarts[words] = 0;
  index.lineFeedsBefore[words] = fill.lineFeeds;
  index.mayHoldLongLines = fill.mostWordsWithoutLf >= LONG_LINE_WORDS;
}

// The LFs of the index between data indexes from and to (base <= from <= to <= end): from its
// counts of whole words and the bits of the two words where they stand.
template <bool POPCNT>
[[gnu::always_inline]] inline std::uint64_t lineFeedsBetweenBy(const DosLineIndex& index, std::size_t from, std::size_t to) {
  const auto before = [&index](std::size_t at) {
    const std::size_t word = (at - index.base) / DOS_INDEX_WORD;
    const std::uint64_t bits = index.lineFeeds[word] & ((std::uint64_t{1} << (at - index.base) % DOS_INDEX_WORD) - 1);
    int count;
    if constexpr (POPCNT) {
      count = __builtin_popcountll(bits);
    } else {
      count = bitCount(bits);
    }
    return index.lineFeedsBefore[word] + static_cast<std::uint64_t>(count);
  };
  return before(to) - before(from);
}

#if defined(__x86_64__)
// With popcnt, where the processor has it: compiled apart, as the instruction cannot be inlined
// into code for the baseline.
[[gnu::target("popcnt")]] std::uint64_t lineFeedsBetweenPopcnt(const DosLineIndex& index, std::size_t from, std::size_t to) {
  return lineFeedsBetweenBy<true>(index, from, to);
}
#endif

std::uint64_t lineFeedsBetween(const DosTextReader& reader, std::size_t from, std::size_t to) {
#if defined(__x86_64__)
  if (reader.avx2) return lineFeedsBetweenPopcnt(reader.index, from, to);
#endif
  return lineFeedsBetweenBy<false>(reader.index, from, to);
}

// Whether the line that starts at p may begin with first once text mode has dropped its CRs. CRs
// up to the end of the usable bytes leave it open: the line is then taken as one that may.
bool mayBeginWith(const char* p, const char* end, char first) {
  while (p < end && *p == '\r') ++p;
  return p == end || *p == first;
}

// Where passing over lines from the line at `from` (which cannot begin with first) has to stop
// within the index: at the first line that may begin with first, or that is longer than a piece;
// index.end when it need not stop there.
std::size_t nextStop(const DosTextReader& reader, std::size_t from, char first) {
  const DosLineIndex& index = reader.index;
  const char* const data = reader.data;
  const char* const end = data + reader.limit;
  const std::size_t words = (index.end - index.base + DOS_INDEX_WORD - 1) / DOS_INDEX_WORD;
  std::size_t word = (from - index.base) / DOS_INDEX_WORD;
  const auto bit = static_cast<int>((from - index.base) % DOS_INDEX_WORD);
  // The lines that start after the cursor.
  std::uint64_t starts = index.wantedStarts[word] & (~std::uint64_t{1} << bit);
  if (!index.mayHoldLongLines) {
    // Every line is shorter than a piece: only the candidates, nearly all of them header lines, are
    // looked at, and words without one cost a test each.
    for (;;) {
      while (starts == 0) {
        if (++word == words) return index.end;
        starts = index.wantedStarts[word];
      }
      const std::size_t start = index.base + word * DOS_INDEX_WORD + static_cast<std::size_t>(std::countr_zero(starts));
      if (mayBeginWith(data + start, end, first)) return start;
      starts &= starts - 1;
    }
  }
  // The line being passed over starts at `line`; the bytes from there to the word being looked at
  // hold no LF.
  std::size_t line = from;
  std::uint64_t lineFeeds = index.lineFeeds[word] & (~std::uint64_t{0} << bit);
  for (;;) {
    const std::size_t wordStart = index.base + word * DOS_INDEX_WORD;
    // A line whose LF is not within a piece's length is not one piece in place.
    const std::size_t lineFeedOrEnd = lineFeeds != 0 ? wordStart + static_cast<std::size_t>(std::countr_zero(lineFeeds))
                                                     : std::min(wordStart + DOS_INDEX_WORD, index.end);
    if (lineFeedOrEnd - line >= PIECE_MAX) return line;
    for (; starts != 0; starts &= starts - 1) {
      const std::size_t start = wordStart + static_cast<std::size_t>(std::countr_zero(starts));
      if (mayBeginWith(data + start, end, first)) return start;
    }
    if (lineFeeds != 0) line = wordStart + DOS_INDEX_WORD - static_cast<std::size_t>(std::countl_zero(lineFeeds));
    if (++word == words) return index.end;
    lineFeeds = index.lineFeeds[word];
    starts = index.wantedStarts[word];
  }
}

// The start of the last line that starts in the index from `from` on: after its last LF there.
std::size_t lastLineStart(const DosLineIndex& index, std::size_t from) {
  const std::size_t fromWord = (from - index.base) / DOS_INDEX_WORD;
  for (std::size_t word = (index.end - index.base + DOS_INDEX_WORD - 1) / DOS_INDEX_WORD; word-- > fromWord;) {
    std::uint64_t lineFeeds = index.lineFeeds[word];
    if (word == fromWord) lineFeeds &= ~std::uint64_t{0} << (from - index.base) % DOS_INDEX_WORD;
    if (lineFeeds != 0) {
      return index.base + word * DOS_INDEX_WORD + DOS_INDEX_WORD - static_cast<std::size_t>(std::countl_zero(lineFeeds));
    }
  }
  return from;
}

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

std::uint64_t dosSkipLinesNotStartingWith(DosTextReader& reader, char first) {
  std::uint64_t passed = 0;
  for (;;) {
    DosLineIndex& index = reader.index;
    if (reader.cursor < index.base || reader.cursor >= index.end || index.first != first) {
      buildIndex(reader, first);
      if (index.end == index.base) return passed;
    }
    const std::size_t from = reader.cursor;
    // The index does not tell about the line at the cursor.
    if (mayBeginWith(reader.data + from, reader.data + reader.limit, first)) return passed;
    // Where the stop line stands in data, when it is ahead of the cursor.
    const std::uint64_t stopAt = reader.stopAt;
    const std::uint64_t cursorOffset = reader.dataOffset + from;
    if (cursorOffset == stopAt) return passed;
    const std::size_t stopLine = stopAt > cursorOffset && stopAt - cursorOffset <= index.end - from
                                     ? static_cast<std::size_t>(stopAt - reader.dataOffset)
                                     : SIZE_MAX;
    const std::size_t stop = nextStop(reader, from, first);
    if (stop != index.end || stopLine <= stop) {
      reader.cursor = std::min(stop, stopLine);
      return passed + lineFeedsBetween(reader, from, reader.cursor);
    }
    // The index ends inside a line, or right before one: index on from that line's start, once
    // there are bytes beyond the index.
    const std::size_t line = lastLineStart(index, from);
    passed += lineFeedsBetween(reader, from, line);
    reader.cursor = line;
    if (index.end == reader.limit && !refill(reader)) return passed;
    invalidateIndex(reader);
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
