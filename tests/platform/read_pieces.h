// What the reader tests compare: the pieces a reader gives, as fgets would give them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_text_reader.h"

// One piece: its text as fgets gives it, whether it ended with its LF, and its raw offset; and
// whether it is what it tells of itself: a piece that tells it is plain is its text as it stands,
// but for a last CR or NUL, up to its first NUL.
struct ReadPiece {
  std::string text;
  bool endsWithLf;
  std::uint64_t offset;
  bool asItTells = true;
  bool operator==(const ReadPiece&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ReadPiece& p) {
  return os << "{" << p.text.size() << " bytes \"" << p.text.substr(0, 20) << "\", " << p.endsWithLf << ", "
            << p.offset << (p.asItTells ? "" : ", not plain as it tells") << "}";
}

inline ReadPiece pieceOf(const Piece& piece) {
  char text[PIECE_MAX + 1];
  const std::string fgetsText(text, pieceText(piece, text));
  std::string_view asItStands(piece.data, piece.size);
  if (!asItStands.empty() && (asItStands.back() == '\r' || asItStands.back() == '\0')) asItStands.remove_suffix(1);
  // Both as C string functions see them: up to the first NUL.
  const auto asCString = [](std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); };
  const bool asItTells = !piece.plain || asCString(asItStands) == asCString(fgetsText);
  return {fgetsText, piece.endsWithLf, piece.offset, asItTells};
}

// Every piece from the reader's position to the end.
inline std::vector<ReadPiece> readAll(DosTextReader& reader) {
  std::vector<ReadPiece> pieces;
  Piece piece;
  while (dosReadPiece(reader, piece)) pieces.push_back(pieceOf(piece));
  return pieces;
}
