// The one byte stream every stored form goes through: the game file, save games, written data
// structures and variable dumps. All values are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorvex {

// Raised by a read past the end of a stream or by a corrupt compressed block. It is the only
// failure that is thrown: loaders trap it and turn it into their own message.
class StreamReadError : public std::runtime_error {
 public:
  explicit StreamReadError(const std::string& what) : std::runtime_error(what) {}
};

struct CImage;

// Where the bytes of a stream over a file come from. The stream reads them only as its reads
// reach them, so a file is read as far as its stored sizes lead and never past its end.
class CStreamSource {
 public:
  virtual ~CStreamSource() = default;
  virtual size_t Size() const = 0;
  // Exactly n bytes from offset; false when they cannot be read.
  virtual bool Read(size_t offset, uint8_t* dst, size_t n) = 0;
};

class CStream {
 public:
  CStream() = default;
  explicit CStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // A read-only stream over the source. Data() and Bytes() hold only what was read so far; a
  // source that fails to read is a read past the end (StreamReadError).
  explicit CStream(std::shared_ptr<CStreamSource> source)
      : source_(std::move(source)), source_size_(source_->Size()) {}

  size_t Size() const { return source_ ? source_size_ : bytes_.size(); }
  size_t Position() const { return pos_; }
  void Seek(size_t pos) { pos_ = pos; }
  size_t Remaining() const { return pos_ < Size() ? Size() - pos_ : 0; }
  bool AtEnd() const { return pos_ >= Size(); }

  // The whole content, addressable in place (descrambling works on it).
  uint8_t* Data() { return bytes_.data(); }
  const uint8_t* Data() const { return bytes_.data(); }
  std::vector<uint8_t>& Bytes() { return bytes_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void Clear() {
    bytes_.clear();
    pos_ = 0;
    source_.reset();
    source_size_ = 0;
  }

  void ReadBytes(void* dst, size_t n);
  void WriteBytes(const void* src, size_t n);
  void Skip(size_t n);

  int32_t ReadInt();
  double ReadReal();
  bool ReadBool();  // true exactly when the stored int32 is greater than 0
  std::string ReadString();
  // The next n bytes as a new stream positioned at 0.
  std::unique_ptr<CStream> ReadRawBlock();
  // The next block inflated (zlib format) as a new stream positioned at 0.
  std::unique_ptr<CStream> ReadCompressedBlock();
  // A present flag and, when set, a compressed BMP file. A BMP that does not decode gives no
  // image, silently; a truncated or corrupt block still throws.
  std::unique_ptr<CImage> ReadImage();

  void WriteInt(int32_t v);
  void WriteReal(double v);
  void WriteBool(bool v) { WriteInt(v ? 1 : 0); }
  void WriteString(std::string_view s);
  // Writer side of the blocks, used by the builder and by save files.
  void WriteRawBlock(const CStream& block);
  void WriteCompressedBlock(const uint8_t* data, size_t n);
  void WriteCompressedBlock(const CStream& block) {
    WriteCompressedBlock(block.Data(), block.Size());
  }
  // nullptr writes an absent image.
  void WriteImage(const CImage* image);

 private:
  // Makes the first `end` bytes readable in bytes_ (a source is asked for them, with some read
  // ahead); throws StreamReadError when it cannot.
  void Need(size_t end) {
    if (end > bytes_.size()) Fill(end);
  }
  void Fill(size_t end);

  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  std::shared_ptr<CStreamSource> source_;
  size_t source_size_ = 0;
  // Bytes that the blocks inflated from this stream and from the streams inflated out of them
  // may still produce, shared by all of them; null for a stream that was not inflated.
  std::shared_ptr<size_t> inflate_budget_;
};

// What the blocks inside one inflated block (the game block, say) may inflate to in all: at
// least kInflateFloor, or kInflateRatio times the compressed size of that block. No single
// zlib stream inflates to more than about 1032 times its size, and real games nest already
// compressed data (pictures, sounds, files) in their blocks, which does not shrink again; a
// block that would inflate past what is left fails as a damaged block. So a small game file
// can make the runner ask for about kInflateFloor, however deep it nests its blocks.
constexpr size_t kInflateFloor = size_t{128} << 20;
constexpr size_t kInflateRatio = 4096;

// Inflates a zlib stream of at most `limit` bytes; throws StreamReadError when the data is
// corrupt or truncated, or would inflate past the limit (stopping there).
std::vector<uint8_t> InflateBytes(const uint8_t* data, size_t n, size_t limit);
std::vector<uint8_t> DeflateBytes(const uint8_t* data, size_t n);

// The byte substitution that scrambles the game block, script texts and extension files.
struct Substitution {
  uint8_t forward[256];
  uint8_t inverse[256];
};

// Seeds whose table would index outside 0..255 never occur in real games; they are refused.
bool SeedIsValid(int32_t seed);
// Fills the tables; returns false (tables untouched) for a seed that is not valid.
bool BuildSubstitution(int32_t seed, Substitution& table);
// length <= 0 means up to the end of the stream. Return false for an invalid seed or a range
// outside the stream, changing nothing.
bool DescrambleBlock(CStream& stream, int32_t seed, int64_t start, int64_t length);
bool DescramblePlain(CStream& stream, int32_t seed, int64_t start, int64_t length);
// The builder's inverses of the two above.
bool ScrambleBlock(CStream& stream, int32_t seed, int64_t start, int64_t length);
bool ScramblePlain(CStream& stream, int32_t seed, int64_t start, int64_t length);

// Two upper-case hexadecimal digits per byte of the whole stream.
std::string StreamToHex(const CStream& stream);
// Replaces the stream's content; false (stream emptied) when a pair is not hexadecimal.
bool HexToStream(CStream& stream, std::string_view hex);

}  // namespace zorvex
