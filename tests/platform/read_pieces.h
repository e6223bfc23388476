// What the reader tests compare: the pieces a reader gives, as fgets would give them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos_text_reader.h"

// One piece: its text as fgets gives it, whether it ended with its LF, and its raw offset.
struct ReadPiece {
  std::string text;
  bool endsWithLf;
  std::uint64_t offset;
  bool operator==(const ReadPiece&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ReadPiece& p) {
  return os << "{" << p.text.size() << " bytes \"" << p.text.substr(0, 20) << "\", " << p.endsWithLf << ", "
            << p.offset << "}";
}

inline ReadPiece pieceOf(const Piece& piece) {
  char text[PIECE_MAX + 1];
  return {std::string(text, pieceText(piece, text)), piece.endsWithLf, piece.offset};
}

// Every piece from the reader's position to the end.
inline std::vector<ReadPiece> readAll(DosTextReader& reader) {
  std::vector<ReadPiece> pieces;
  Piece piece;
  while (dosReadPiece(reader, piece)) pieces.push_back(pieceOf(piece));
  return pieces;
}
