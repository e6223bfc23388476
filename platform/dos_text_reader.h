// Reads a file as a DOS text-mode stream: CR bytes dropped, Ctrl-Z ends the file, raw byte positions.
//
// This is the hot path of every run: the log is streamed through one large buffer and each piece is
// handed out in place whenever it can be, so a line costs one memchr for its LF and no copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The longest piece that one line read returns, its LF included, as fgets(buf, 1024) reads.
inline constexpr std::size_t PIECE_MAX = 1023;

struct DosTextReader {
  // Open file descriptor, or -1.
  int fd = -1;
  // Raw bytes of the file from bufferOffset on; only [cursor, limit) is still unread.
  std::vector<char> buffer;
  // File offset of buffer[0].
  std::uint64_t bufferOffset = 0;
  // Next unread byte in buffer.
  std::size_t cursor = 0;
  // End of the usable bytes in buffer: the end of what was read, or a Ctrl-Z.
  std::size_t limit = 0;
  // Nothing more will be read into the buffer: end of file, Ctrl-Z or a read error.
  bool exhausted = false;
  // A read failed; the stream ended there.
  bool readError = false;
  // Pieces that cannot be handed out in place (long lines, lines read across refills).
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
  // Raw byte offset of the piece's first byte in the file.
  std::uint64_t offset = 0;
};

// Opens path for reading. False when it cannot be opened or is not a regular readable file (a
// directory is refused: a read from it could only fail).
bool dosOpen(DosTextReader& reader, const std::string& path);
void dosClose(DosTextReader& reader);

// Reads the next piece into piece; false at the end of the text (or after a read error).
bool dosReadPiece(DosTextReader& reader, Piece& piece);

// Passes over the lines ahead that dosReadPiece would hand out in place, one piece each, and whose
// text cannot begin with first: their first byte is neither first nor a CR (which text mode would
// drop). Returns how many lines it passed. It stops before the first other line (one that may begin
// with first, is longer than one piece, or is a last line without an LF) and at the end of the
// text; dosReadPiece reads on from there. first is neither a CR nor an LF.
//
// This is how a scan looks for rare lines: a few instructions a line instead of one piece each.
std::uint64_t dosSkipLinesNotStartingWith(DosTextReader& reader, char first);

// Reads the next character of the text (CR bytes skipped); -1 at the end.
int dosGetChar(DosTextReader& reader);

// Raw byte offset of the next unread byte.
std::uint64_t dosTell(const DosTextReader& reader);

// Goes to a raw byte offset (as fseek from the start does); reading goes on from there.
bool dosSeek(DosTextReader& reader, std::uint64_t offset);

// The piece's text as fgets gives it, CR bytes dropped, LF not included; at most PIECE_MAX bytes
// are written to out, which must hold PIECE_MAX + 1. Returns the length.
std::size_t pieceText(const Piece& piece, char* out);

// True when the piece's text begins with the n bytes of prefix (n <= PIECE_MAX).
bool pieceStartsWith(const Piece& piece, const char* prefix, std::size_t n);
