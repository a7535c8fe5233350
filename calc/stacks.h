// The two stacks the parser fills while it reads a text: the characters of the names still to
// be used, and the evaluated arguments of the calls still being read. Both are emptied by
// resetting an index at the start of every text.
#pragma once

namespace curvix {

// Room for the pending names of one text; names nest only through assignments and calls.
constexpr int kCharacterCapacity = 1000;
// Room for the pending arguments of one text's calls.
constexpr int kArgumentCapacity = 200;

struct CharacterStack {
  // + 8: endName's terminator also fits when full, and a name key's eight bytes can be read at
  // the last character.
  char chars[kCharacterCapacity + 8];
  int cursor = 0;  // where the next character goes
};

struct ArgumentStack {
  double values[kArgumentCapacity];
  int top = 0;
};

}  // namespace curvix
