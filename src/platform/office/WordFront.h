#pragma once
// Brings a document's Writer window to the front, as Word's window comes up
// over the program once a paper is published.
#include <functional>

namespace quorlin::office {

class WordDocument;

// Raises the document's window over the others and gives it the focus.
// False when there is nothing to raise: a headless office, or the document
// or its office gone.
bool wordBringToFront(const WordDocument& document);

// Test seam: told of every document the program asks to bring forward,
// headless offices included. An empty function removes it.
void setBringToFrontObserver(std::function<void(const WordDocument&)> observer);

}  // namespace quorlin::office
