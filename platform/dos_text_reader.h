// Reads a file as a DOS text-mode stream: CR bytes dropped, Ctrl-Z ends the file, raw byte positions.
//
// This is the hot path of every run. A regular file is not copied out of the page cache: it is
// mapped a window of a few MiB at a time, each window unmapped before the next one is mapped, so
// that memory stays small whatever the file's size. What cannot be mapped (a pipe, a /proc file, a
// failed mapping) is read into a buffer instead. Either way pieces are handed out in place whenever
// they can be, and lines that a scan does not want are passed over in bulk.
//
// A file's bytes end where its size said when the reader began, or at a Ctrl-Z: bytes added later
// are not read, and fewer bytes than that size (a read that gives nothing early, a mapped window
// whose pages are gone, a size that went down) end the text with a read error, never as its end.
// A file cut short while it is mapped does not end the process: the bytes that are gone read as
// zero bytes up to the end of their window, and the reader then stops with a read error
// (platform/mapped_window_guard.h).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The longest piece that one line read returns, its LF included, as fgets(buf, 1024) reads.
inline constexpr std::size_t PIECE_MAX = 1023;

// The bytes of a file mapped at a time (a multiple of the page size); a window runs on from there
// to the next 2 MiB boundary of the file, where the page cache's largest folios begin.
inline constexpr std::size_t DOS_MAP_WINDOW = 4 * 1024 * 1024;

// The bytes that one read asks for when a file is read rather than mapped.
inline constexpr std::size_t DOS_READ_SIZE = 256 * 1024;

// The size of a file that tells none (a pipe, a FIFO, a /proc file): its bytes end where its reads
// end.
inline constexpr std::uint64_t DOS_SIZE_UNKNOWN = UINT64_MAX;

// The bytes of one 64-bit word of a line index, and the words of the index: 128 bytes, which
// nearly always hold the header and Time lines of a record and most often its subject line too,
// read right after the scan has found the header line. (Twice as many cost more to index than
// the few lines they would add save.)
inline constexpr std::size_t DOS_INDEX_WORD = 64;
inline constexpr std::size_t DOS_INDEX_WORDS = 2;

// Where the LFs, and the CRs and NULs, stand among the bytes at the cursor, one bit a byte: bit j
// of word k stands for the byte at base + 64 k + j. Built for the few lines read one by one after
// the scan has passed over those it does not want, it lets each of them be found with a few
// operations on two words.
struct DosLineIndex {
  // The bytes indexed: [base, end) of the reader's data; empty when the index is not valid.
  std::size_t base = 0;
  std::size_t end = 0;
  // Bits of LF bytes, and of CR and NUL bytes. One word more than indexed, all zero.
  std::uint64_t lineFeeds[DOS_INDEX_WORDS + 1];
  std::uint64_t specials[DOS_INDEX_WORDS + 1];
  // Every CR and NUL indexed stands right before an indexed LF, as in a log of CR LF lines: every
  // piece read from the index is plain, and reading one need not look at the specials.
  bool allPlain = false;
};

struct DosTextReader {
  // Open file descriptor, or -1.
  int fd = -1;
  // The length of a mapped window (at least 64 KiB), before it runs on to its boundary; a change
  // takes effect at the next window.
  std::size_t mapWindow = DOS_MAP_WINDOW;
  // The size of a regular file whose bytes are mapped (its size at the start); 0 when the file is
  // read instead.
  std::uint64_t mappableSize = 0;
  // The file's size when the reader began, where its bytes end; DOS_SIZE_UNKNOWN for a file that
  // tells none. Readers that share a file take the size of the one they share it with.
  std::uint64_t sizeAtStart = DOS_SIZE_UNKNOWN;
  // The file's modification time when the reader began, in nanoseconds.
  std::int64_t modifiedAtStart = 0;
  // The bytes at hand, in the current window or in buffer; only [cursor, limit) is still unread.
  const char* data = nullptr;
  // File offset of data[0].
  std::uint64_t dataOffset = 0;
  // Next unread byte in data.
  std::size_t cursor = 0;
  // End of the usable bytes: the end of those looked through for a Ctrl-Z so far, or the Ctrl-Z.
  std::size_t limit = 0;
  // End of the bytes at hand.
  std::size_t available = 0;
  // The mapped window, or nullptr, and its length.
  const void* window = nullptr;
  std::size_t windowLength = 0;
  // What read() fills when the file is read rather than mapped; allocated when first needed.
  std::vector<char> buffer;
  // The bytes that one read asks for (at least 1); a change takes effect at the next read.
  std::size_t readSize = DOS_READ_SIZE;
  // File offset at which the next read() reads.
  std::uint64_t readOffset = 0;
  // The file is read at given offsets (pread) rather than from the descriptor's own position, so
  // that readers sharing a descriptor do not move each other: a regular file's readers.
  bool positional = false;
  // Passing over lines stops before the line that starts at this raw offset, as if it could begin
  // with the wanted byte: the end of a stretch of the log that one reader scans. It must be the
  // start of a line (0 or the byte after an LF) for pieces to stop there.
  std::uint64_t stopAt = UINT64_MAX;
  // Nothing more will be mapped or read: end of file, Ctrl-Z or a read error.
  bool exhausted = false;
  // A read failed, or gave fewer bytes than the size at the start; the stream ended there.
  bool readError = false;
  // The line index of the bytes at the cursor, built where passing over lines stops and where a
  // piece is read that it does not hold.
  DosLineIndex index;
  // Lines are passed over and indexed with AVX2: dosOpen sets it where the processor has it;
  // clear it after dosOpen to work with the baseline instructions.
  bool avx2 = false;
  // Pieces that cannot be handed out in place: lines whose LF is not within a piece's length.
  char scratch[PIECE_MAX + 1];
};

// One piece of text as one fgets(buf, 1024) call returns it.
struct Piece {
  // The piece's bytes without its LF. A piece handed out in place may still hold CR bytes, which
  // the text-mode stream drops: use pieceText or pieceStartsWith to see the text as fgets gives it.
  const char* data = nullptr;
  std::size_t size = 0;
  // The piece ended with its line's LF (false for the first part of an over-long line, or the
  // last line of a file without a final LF).
  bool endsWithLf = false;
  // No CR and no NUL among data but, perhaps, its last byte: the text, as C string functions see
  // it, is data without a last CR or NUL. False only tells that it must be copied without its CRs
  // and ended at its first NUL.
  bool plain = false;
  // Raw byte offset of the piece's first byte in the file.
  std::uint64_t offset = 0;
};

// Opens path for reading. False when it cannot be opened or is not a regular readable file (a
// directory is refused: a read from it could only fail), with errno telling why (EISDIR for a
// directory).
bool dosOpen(DosTextReader& reader, const std::string& path);
// Opens another reader of the file that from has open (a descriptor of its own for the same open
// file), at its start, so that several threads can read one file at once; its bytes end where
// from's do. False when the descriptor cannot be duplicated or from reads a stream that has no
// positions (a pipe).
bool dosOpenSharing(DosTextReader& reader, const DosTextReader& from);
void dosClose(DosTextReader& reader);

// The piece at the cursor when the line index holds its LF within the next 64 bytes, as it does
// for most lines after those a scan passed over: a few operations on two words of the index,
// inline, without a loop over the bytes or a branch that depends on the line's length. False,
// with nothing read, when the index cannot tell.
inline bool dosReadIndexedPiece(DosTextReader& reader, Piece& piece) {
  const DosLineIndex& index = reader.index;
  const std::size_t cursor = reader.cursor;
  // One comparison: a cursor before the index wraps around to far beyond it.
  const std::size_t at = cursor - index.base;
  if (at >= index.end - index.base) return false;
  const std::size_t word = at / DOS_INDEX_WORD;
  const auto bit = static_cast<int>(at % DOS_INDEX_WORD);
  // The bits of the 64 bytes from the cursor on, from this word and the next; the next one shifted
  // twice, as a shift by 64 would be undefined when bit is 0.
  const std::uint64_t lineFeeds = index.lineFeeds[word] >> bit | (index.lineFeeds[word + 1] << 1) << (63 - bit);
  if (lineFeeds == 0) return false;
  const auto size = static_cast<std::size_t>(std::countr_zero(lineFeeds));
  bool plain = index.allPlain;
  if (!plain) {
    // Special bytes before the LF, but for the one right before it.
    const std::uint64_t specials = index.specials[word] >> bit | (index.specials[word + 1] << 1) << (63 - bit);
    plain = (specials & (((std::uint64_t{1} << size) - 1) >> 1)) == 0;
  }
  piece = {reader.data + cursor, size, true, plain, reader.dataOffset + cursor};
  reader.cursor = cursor + size + 1;
  return true;
}

// dosReadPiece when the index cannot tell: from the bytes themselves.
bool dosReadPieceFromBytes(DosTextReader& reader, Piece& piece);

// Reads the next piece into piece; false at the end of the text (or after a read error), piece
// then as it was. A piece handed out in place stays valid until the next read, seek or close.
//
// The call reads into a piece of its own, so that the caller's piece is never handed to a
// function out of line and can stay in registers.
inline bool dosReadPiece(DosTextReader& reader, Piece& piece) {
  if (dosReadIndexedPiece(reader, piece)) return true;
  Piece read;
  if (!dosReadPieceFromBytes(reader, read)) return false;
  piece = read;
  return true;
}

// Passes over the lines ahead that dosReadPiece would hand out in place, one piece each, and whose
// text cannot begin with first once text mode has dropped its CRs. Returns how many lines it
// passed. It stops before the first other line (one that may begin with first, is longer than one
// piece, or is a last line without an LF) and at the end of the text; dosReadPiece reads on from
// there. first is neither a CR nor an LF. Stops as well at reader.stopAt.
//
// This is how a scan looks for rare lines: the bytes are looked at 64 at a time, and a stretch of
// them without a line that may begin with first costs a few instructions, whatever lines it holds.
std::uint64_t dosSkipLinesNotStartingWith(DosTextReader& reader, char first);

// Reads the next character of the text (CR bytes skipped); -1 at the end.
int dosGetChar(DosTextReader& reader);

// Raw byte offset of the next unread byte.
inline std::uint64_t dosTell(const DosTextReader& reader) { return reader.dataOffset + reader.cursor; }

// Goes to a raw byte offset (as fseek from the start does); reading goes on from there.
bool dosSeek(DosTextReader& reader, std::uint64_t offset);

// A read failed, or the file was cut short under the window at hand (whose bytes have then been
// zero bytes since, whether or not reading has come to where it notices).
bool dosReadFailed(const DosTextReader& reader);

// The file still holds at least the bytes it had when the reader began: its size has not gone down
// (a file that tells no size always does). Bytes read from a file cut short and then looked at
// may be zero bytes without any read failing; this tells whether that can have happened.
bool dosSizeKept(const DosTextReader& reader);

// The file can be read again, from any position, with the bytes read checked against those of the
// start: a regular file that told its size. A pipe, a FIFO or a /proc file cannot.
bool dosCanReadAgain(const DosTextReader& reader);

// The bytes read are those the file held when the reader began, as far as the file tells: no read
// failed, and its size and modification time are still those of the start. False for a file that
// cannot be read again.
bool dosUnchangedSinceStart(const DosTextReader& reader);

// The piece's text as fgets gives it, CR bytes dropped, LF not included; at most PIECE_MAX bytes
// are written to out, which must hold PIECE_MAX + 1. Returns the length.
std::size_t pieceText(const Piece& piece, char* out);

// True when the piece's text begins with the n bytes of prefix (n <= PIECE_MAX).
bool pieceStartsWith(const Piece& piece, const char* prefix, std::size_t n);
