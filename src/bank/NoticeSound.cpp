#include "bank/NoticeSound.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorlin::bank {
namespace {

void putU32(QByteArray& out, std::uint32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

void putU16(QByteArray& out, std::uint16_t v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}

// One struck note: a sine with a soft attack and an exponential decay.
double note(double t, double frequency, double start) {
  if (t < start) return 0.0;
  const double s = t - start;
  const double attack = std::min(1.0, s / 0.01);
  return attack * std::exp(-s * 5.0) * std::sin(2.0 * M_PI * frequency * s);
}

}  // namespace

QByteArray noticeSoundWav() {
  const int samples = kNoticeSoundRate * kNoticeSoundMilliseconds / 1000;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
  QByteArray wav;
  wav.reserve(static_cast<int>(44 + dataBytes));
  wav.append("RIFF", 4);
  putU32(wav, 36 + dataBytes);
  wav.append("WAVE", 4);
  wav.append("fmt ", 4);
  putU32(wav, 16);                     // PCM header size
  putU16(wav, 1);                      // PCM
  putU16(wav, 1);                      // mono
  putU32(wav, kNoticeSoundRate);
  putU32(wav, kNoticeSoundRate * 2);   // bytes per second
  putU16(wav, 2);                      // bytes per frame
  putU16(wav, 16);                     // bits per sample
  wav.append("data", 4);
  putU32(wav, dataBytes);
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kNoticeSoundRate;
    // A falling fourth (E6 then B5): a "no" rather than a "yes".
    double v = 0.5 * note(t, 1318.5, 0.0) + 0.5 * note(t, 987.8, 0.18);
    // Fade the last 50 ms to silence so the sound ends without a click.
    const double left = static_cast<double>(kNoticeSoundMilliseconds) / 1000.0 - t;
    if (left < 0.05) v *= left / 0.05;
    const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000.0));
    putU16(wav, static_cast<std::uint16_t>(sample));
  }
  return wav;
}

}  // namespace quorlin::bank
