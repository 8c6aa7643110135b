#include "fuzz/file_bundle.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace budaya::fuzz {

namespace {

bool plainByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-' || c == ' ';
}

// Where the marks start: at the very beginning or just after a line break.
std::vector<std::size_t> markPositions(std::string_view input) {
  std::vector<std::size_t> marks;
  std::size_t at = 0;
  while (at < input.size()) {
    if (input.substr(at, kFileMark.size()) == kFileMark) marks.push_back(at);
    at = input.find('\n', at);
    if (at == input.npos) break;
    ++at;
  }
  return marks;
}

}  // namespace

bool plainPath(std::string_view path) {
  if (path.empty() || path.size() > 120) return false;
  int depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view name = path.substr(start, slash - start);
    if (name.empty() || name == "." || name == ".." || ++depth > 5) return false;
    if (!std::all_of(name.begin(), name.end(), plainByte)) return false;
    start = slash + 1;
  }
  return true;
}

std::vector<BundledFile> unpackBundle(std::string_view input) {
  std::vector<BundledFile> files;
  const std::vector<std::size_t> marks = markPositions(input);
  for (std::size_t i = 0; i < marks.size() && files.size() < kMostFiles; ++i) {
    const std::size_t end = i + 1 < marks.size() ? marks[i + 1] : input.size();
    const std::string_view part = input.substr(marks[i], end - marks[i]);
    const std::size_t lineEnd = std::min(part.find('\n'), part.size());
    std::string_view head = part.substr(kFileMark.size(), lineEnd - kFileMark.size());
    std::string_view body = lineEnd < part.size() ? part.substr(lineEnd + 1) : std::string_view{};
    // The line break before the next mark belongs to the mark.
    if (i + 1 < marks.size() && !body.empty() && body.back() == '\n') body.remove_suffix(1);
    BundledFile file;
    const std::size_t arrow = head.find(" -> ");
    if (arrow != head.npos) {
      file.target = std::string(head.substr(arrow + 4));
      head = head.substr(0, arrow);
      if (!plainPath(file.target)) continue;
    } else {
      file.bytes = std::string(body);
    }
    file.path = std::string(head);
    if (plainPath(file.path)) files.push_back(std::move(file));
  }
  return files;
}

void writeBundle(const fs::path& root, const std::vector<BundledFile>& files) {
  for (const BundledFile& file : files) {
    const fs::path where = root / file.path;
    std::error_code ec;
    fs::create_directories(where.parent_path(), ec);
    if (ec) continue;
    fs::remove(where, ec);  // a later file of the same path wins
    if (!file.target.empty()) {
      fs::create_symlink(file.target, where, ec);
      continue;
    }
    std::ofstream out(where, std::ios::binary);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
  }
}

ScratchFolder::ScratchFolder(std::string_view purpose) {
  std::error_code ec;
  const fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  path_ = base / ("budaya-fuzz-" + std::string(purpose) + "-" + std::to_string(::getpid()));
  fresh();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

const fs::path& ScratchFolder::fresh() {
  std::error_code ec;
  fs::remove_all(path_, ec);
  fs::create_directories(path_, ec);
  return path_;
}

}  // namespace budaya::fuzz
