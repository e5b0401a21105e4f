#pragma once
// The duplicate notice's sound: a short two-note chime, made here as a
// 16-bit mono PCM WAV so that nothing has to ship with the program.
#include <QByteArray>

namespace quorlin::bank {

constexpr int kNoticeSoundRate = 22050;       // samples per second
constexpr int kNoticeSoundMilliseconds = 1000;

// The whole WAV file: RIFF header and samples.
QByteArray noticeSoundWav();

}  // namespace quorlin::bank
