#include "tools/common/wav_file.h"

#include <fstream>
#include <iterator>
#include <string>

namespace budaya {

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {char(v & 0xff), char(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, std::uint16_t(v & 0xffff));
  put16(out, std::uint16_t(v >> 16));
}
std::uint32_t get(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const PcmSound& sound) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const auto bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  const auto blockAlign = static_cast<std::uint16_t>(sound.channels * 2);
  out.write("RIFF", 4);
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // integer PCM
  put16(out, std::uint16_t(sound.channels));
  put32(out, std::uint32_t(sound.rate));
  put32(out, std::uint32_t(sound.rate) * blockAlign);
  put16(out, blockAlign);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  for (std::int16_t s : sound.samples) put16(out, std::uint16_t(s));
  return bool(out.flush());
}

std::optional<PcmSound> readWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::string(head, head + 4) != "RIFF" ||
      std::string(head + 8, head + 12) != "WAVE")
    return std::nullopt;
  PcmSound sound;
  bool haveFormat = false;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const std::string id(chunk, chunk + 4);
    const std::uint32_t size = get(chunk + 4, 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      if (get(fmt, 2) != 1 || get(fmt + 14, 2) != 16) return std::nullopt;
      sound.channels = int(get(fmt + 2, 2));
      sound.rate = int(get(fmt + 4, 4));
      if (sound.channels < 1 || sound.rate < 1) return std::nullopt;
      haveFormat = true;
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      if (!haveFormat) return std::nullopt;
      std::string data;
      if (size == 0 || size == 0xFFFFFFFFu)
        data.assign(std::istreambuf_iterator<char>(in), {});
      else {
        data.resize(size);
        in.read(data.data(), size);
        data.resize(std::size_t(in.gcount()));
      }
      const auto* p = reinterpret_cast<const unsigned char*>(data.data());
      for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        sound.samples.push_back(std::int16_t(get(p + i, 2)));
      return sound;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return std::nullopt;
}

}  // namespace budaya
