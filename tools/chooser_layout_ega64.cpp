// Colour chooser layout 4 (16 of 64 colours, 640 x 350): the 16 attributes on the
// left; on the right an 8 x 8 matrix of the 64 colour values with sample strips for
// its rows and columns. Space moves between the attribute column and the matrix; in
// the matrix every arrow sets the selected attribute to 8 x column + row.
#include "palette/colour_entries.h"
#include "tools/chooser_common.h"

namespace vellamor::chooser {

namespace {

constexpr Box kSwatch{340, 200, 540, 280};
constexpr int kCellColour = 6;
constexpr int kMatrixCursorColour = 13;

Box AttributeBar(int i) {
  return {100, 15 * i + 50, 300, 15 * i + 63};
}

Box MatrixCell(int row, int column) {
  return {20 * column + 380, 15 * row + 52, 20 * column + 395, 15 * row + 61};
}

void DrawPanel(Editor& editor) {
  const int colour = editor.state.drawColour;
  Outline(editor, {0, 0, 639, 349}, 15);
  Filled(editor, {1, 1, 638, 348}, 4);
  Outline(editor, {95, 45, 305, 292}, 15);
  Filled(editor, {96, 46, 304, 291}, 0);
  for (int i = 0; i <= 15; ++i) Filled(editor, AttributeBar(i), i);
  Outline(editor, {335, 45, 545, 292}, 15);
  Filled(editor, {336, 46, 544, 291}, 0);
  Filled(editor, kSwatch, colour);
  for (int i = 0; i <= 7; ++i) {
    Filled(editor, {340, 15 * i + 50, 370, 15 * i + 63}, i);
    Filled(editor, {20 * i + 379, 170, 20 * i + 396, 195}, i);
  }
  for (int r = 0; r <= 7; ++r) {
    for (int c = 0; c <= 7; ++c) Filled(editor, MatrixCell(r, c), kCellColour);
  }
  Outline(editor, AttributeBar(colour), 15 - colour);
}

void MoveSelection(Editor& editor, int delta) {
  int& colour = editor.state.drawColour;
  Outline(editor, AttributeBar(colour), colour);
  colour = Wrap(colour + delta, 0, 15);
  Outline(editor, AttributeBar(colour), 15 - colour);
  Filled(editor, kSwatch, colour);
}

struct MatrixCursor {
  int row = 0;
  int column = 0;
};

// Moves the matrix cursor by (rowDelta, columnDelta), wrapping at the edges, and
// gives the selected attribute the value of the new cell.
void MoveInMatrix(Editor& editor, MatrixCursor& at, int rowDelta, int columnDelta) {
  Filled(editor, MatrixCell(at.row, at.column), kCellColour);
  at.row = Wrap(at.row + rowDelta, 0, 7);
  at.column = Wrap(at.column + columnDelta, 0, 7);
  SetPaletteEntry(editor, editor.state.drawColour, 8 * at.column + at.row);
  Filled(editor, MatrixCell(at.row, at.column), kMatrixCursorColour);
}

}  // namespace

void RunLayout4(Editor& editor, std::string_view question) {
  editor.state.moment.keys = {{"Up Down", "choose the colour"},
                              {"Space", "into the 64 values and back"},
                              {"arrows", "in the values: the colour takes the value marked"},
                              {"Enter, Esc", "take the colour shown"}};
  bool inMatrix = false;
  MatrixCursor at;
  DrawPanel(editor);
  for (;;) {
    const Key key = PollChooserKey(editor, question);
    if (LeavesChooser(key)) return;
    if (key == Key::kSpace) {
      if (inMatrix) {
        Filled(editor, MatrixCell(at.row, at.column), kCellColour);
      } else {
        // The cursor starts at the top-left cell, whatever the current value; the
        // palette changes only with the first arrow.
        at = MatrixCursor{};
        Filled(editor, MatrixCell(at.row, at.column), kMatrixCursorColour);
      }
      inMatrix = !inMatrix;
      continue;
    }
    if (!inMatrix) {
      if (key == Key::kUp) MoveSelection(editor, -1);
      if (key == Key::kDown) MoveSelection(editor, +1);
      continue;
    }
    switch (key) {
      case Key::kUp:
        MoveInMatrix(editor, at, -1, 0);
        break;
      case Key::kDown:
        MoveInMatrix(editor, at, +1, 0);
        break;
      case Key::kRight:
        MoveInMatrix(editor, at, 0, +1);
        break;
      case Key::kLeft:
        MoveInMatrix(editor, at, 0, -1);
        break;
      default:
        break;
    }
  }
}

}  // namespace vellamor::chooser
