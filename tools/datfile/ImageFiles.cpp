/*
 * Turns images and lists of sprites or pictures into little-endian file bytes held in memory. Both
 * file encoders grow a single byte vector: they append a header, reserve a zeroed offset table,
 * append the records and patch each record's position into the table. The pixels of either file go
 * through EncodeBlock, which cuts one 32 x 32 block out of an image and packs it into runs. The
 * remaining functions paint the images, from single pixels up to a reproducible large set of
 * sprites.
 */
#include "tools/datfile/ImageFiles.h"

#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace tools::gfx {

namespace {

void Put8(std::vector<uint8_t>& Out, unsigned Value) { Out.push_back(static_cast<uint8_t>(Value)); }
void Put16(std::vector<uint8_t>& Out, unsigned Value) {
  Put8(Out, Value & 0xFF);
  Put8(Out, (Value >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& Out, uint32_t Value) {
  Put16(Out, Value & 0xFFFF);
  Put16(Out, Value >> 16);
}
// Overwrites four bytes that already exist and never grows Out, so the table has to be reserved
// before its entries are set.
void Set32(std::vector<uint8_t>& Out, size_t At, uint32_t Value) {
  for (int I = 0; I < 4; ++I) Out[At + I] = static_cast<uint8_t>(Value >> (8 * I));
}
// The current size is where the next record will start, so call this before appending that record.
// A position that does not fit 32 bits throws instead of wrapping.
uint32_t Offset(const std::vector<uint8_t>& Out) {
  if (Out.size() > UINT32_MAX) throw std::invalid_argument("file larger than 4 GiB");
  return static_cast<uint32_t>(Out.size());
}

}  // namespace

Image::Image(int W, int H, Rgb Color) : Width(W), Height(H) {
  if (W < 0 || H < 0) throw std::invalid_argument("negative image size");
  Pixels.resize(static_cast<size_t>(W) * H * 3);
  Fill(0, 0, W, H, Color);
}

// Does not check bounds, unlike Put: X and Y must lie inside the image.
Rgb Image::At(int X, int Y) const {
  const size_t I = (static_cast<size_t>(Y) * Width + X) * 3;
  return {Pixels[I], Pixels[I + 1], Pixels[I + 2]};
}

void Image::Put(int X, int Y, Rgb Color) {
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return;
  const size_t I = (static_cast<size_t>(Y) * Width + X) * 3;
  Pixels[I] = Color.R;
  Pixels[I + 1] = Color.G;
  Pixels[I + 2] = Color.B;
}

// Put clips each pixel, so the rectangle may hang over any edge. A width or height of zero or less
// paints nothing.
void Image::Fill(int X, int Y, int W, int H, Rgb Color) {
  for (int Row = Y; Row < Y + H; ++Row)
    for (int Column = X; Column < X + W; ++Column) Put(Column, Row, Color);
}

void Image::Paste(int X, int Y, const Image& Source) {
  for (int Row = 0; Row < Source.Height; ++Row)
    for (int Column = 0; Column < Source.Width; ++Column) Put(X + Column, Y + Row, Source.At(Column, Row));
}

std::vector<uint8_t> EncodeBlock(const Image& Source, int OriginX, int OriginY, Rgb Key) {
  // The block's pixels, those outside the image as the key.
  uint8_t Block[1024][3];
  for (int Y = 0; Y < 32; ++Y) {
    for (int X = 0; X < 32; ++X) {
      uint8_t* P = Block[Y * 32 + X];
      const int SX = OriginX + X, SY = OriginY + Y;
      // Only the right and bottom edges are tested, so the origin must not be negative.
      if (SX < Source.Width && SY < Source.Height) {
        const uint8_t* S = &Source.Pixels[(static_cast<size_t>(SY) * Source.Width + SX) * 3];
        P[0] = S[0], P[1] = S[1], P[2] = S[2];
      } else {
        P[0] = Key.R, P[1] = Key.G, P[2] = Key.B;
      }
    }
  }
  const auto Coloured = [&](int Index) {
    return Block[Index][0] != Key.R || Block[Index][1] != Key.G || Block[Index][2] != Key.B;
  };
  std::vector<uint8_t> Out;
  Out.reserve(16);
  // Placeholder for the data size, which is known only after the last run.
  Put16(Out, 0);
  int Index = 0;
  while (Index < 1024) {
    // Block is scanned as 1024 pixels in a row, so a run may cross the end of a line. A block that
    // starts coloured gets a first run with a transparent count of 0.
    int Transparent = 0;
    while (Index < 1024 && !Coloured(Index)) ++Index, ++Transparent;
    // A block without coloured pixels therefore ends as just the two size bytes, both 0.
    if (Index == 1024) break;  // trailing transparent pixels need no run
    const int First = Index;
    while (Index < 1024 && Coloured(Index)) ++Index;
    Put16(Out, static_cast<unsigned>(Transparent));
    Put16(Out, static_cast<unsigned>(Index - First));
    const uint8_t* Run = &Block[0][0] + 3 * First;  // the run spans several pixels
    Out.insert(Out.end(), Run, Run + 3 * (Index - First));
  }
  // The size leaves out its own two bytes: one run of 3 coloured pixels is 4 + 9 = 13, in a record
  // of 15 bytes. The largest block, 512 runs over 513 coloured pixels, needs 3587, so 16 bits are
  // enough.
  const size_t DataSize = Out.size() - 2;
  Out[0] = static_cast<uint8_t>(DataSize);
  Out[1] = static_cast<uint8_t>(DataSize >> 8);
  return Out;
}

std::vector<uint8_t> EncodeSprites(const SpriteFile& File) {
  std::vector<uint8_t> Out;
  Put32(Out, File.Signature);
  // Count changes only the header field; the table is still sized by the list.
  Put32(Out, File.Count.value_or(static_cast<uint32_t>(File.Sprites.size())));
  const size_t Table = Out.size();
  Out.resize(Table + 4 * File.Sprites.size(), 0);
  for (size_t N = 0; N < File.Sprites.size(); ++N) {
    const std::optional<Sprite>& S = File.Sprites[N];
    // The table was filled with zeros, so skipping the entry leaves its offset at 0.
    if (!S) continue;
    Set32(Out, Table + 4 * N, Offset(Out));
    Put8(Out, S->Key.R);
    Put8(Out, S->Key.G);
    Put8(Out, S->Key.B);
    const std::vector<uint8_t> Data = S->RawData ? *S->RawData : EncodeBlock(S->Pixels, 0, 0, S->Key);
    Out.insert(Out.end(), Data.begin(), Data.end());
  }
  return Out;
}

Sprite PlainSprite(Rgb Key, Rgb Fill, Rgb Border) {
  Sprite S;
  S.Key = Key;
  S.Pixels = Image(32, 32, Key);
  S.Pixels.Fill(0, 0, 32, 32, Border);
  S.Pixels.Fill(1, 1, 30, 30, Fill);
  return S;
}

SpriteFile BuildLargeSpriteFile(int Count, uint32_t Seed) {
  SpriteFile File;
  std::mt19937 Random(Seed);
  File.Sprites.reserve(static_cast<size_t>(Count));
  for (int N = 1; N <= Count; ++N) {
    if (N % 97 == 0) {
      File.Sprites.emplace_back();
      continue;
    }
    const auto Channel = [&] { return static_cast<uint8_t>(Random() & 0xFF); };
    const Rgb Key{255, 0, 255};
    Sprite S;
    S.Key = Key;
    S.Pixels = Image(32, 32, Key);
    // A shape of a few rectangles, as real sprites are mostly compact blobs
    // with transparent surroundings.
    const int Parts = 1 + static_cast<int>(Random() % 4);
    for (int P = 0; P < Parts; ++P) {
      const int X = static_cast<int>(Random() % 24), Y = static_cast<int>(Random() % 24);
      // The width is 4 to 32 - X, so the rectangle stays in the sprite: X = 23 gives 4 + (0 to 5),
      // at most 9, and 23 + 9 = 32.
      const int W = 4 + static_cast<int>(Random() % (32 - X - 3)), H = 4 + static_cast<int>(Random() % (32 - Y - 3));
      // Blue is made even while the key's blue is 255, so no painted pixel can turn transparent by
      // chance. The braces fix the order of the three draws, which keeps the result the same for
      // one seed.
      S.Pixels.Fill(X, Y, W, H, Rgb{Channel(), Channel(), static_cast<uint8_t>(Channel() & 0xFE)});
    }
    File.Sprites.push_back(std::move(S));
  }
  return File;
}

// Works in two passes, because the headers and offset tables of all pictures come before the first
// tile record.
std::vector<uint8_t> EncodePictures(const PictureFile& File) {
  std::vector<uint8_t> Out;
  Put32(Out, File.Signature);
  Put16(Out, File.Count.value_or(static_cast<uint16_t>(File.Pictures.size())));
  struct TTable {
    size_t At;
    int TilesX, TilesY;
  };
  std::vector<TTable> Tables;
  for (const Picture& P : File.Pictures) {
    // Rounds up to whole tiles: 40 pixels give (40 + 31) / 32 = 2. A given count larger than the
    // image adds tiles of pure background.
    const int TilesX = P.TilesX ? *P.TilesX : (P.Pixels.Width + 31) / 32;
    const int TilesY = P.TilesY ? *P.TilesY : (P.Pixels.Height + 31) / 32;
    if (TilesX > 255 || TilesY > 255) throw std::invalid_argument("picture wider or higher than 255 tiles");
    Put8(Out, static_cast<unsigned>(TilesX));
    Put8(Out, static_cast<unsigned>(TilesY));
    Put8(Out, P.Background.R);
    Put8(Out, P.Background.G);
    Put8(Out, P.Background.B);
    // The table's position must be noted before the resize below moves the end of Out.
    Tables.push_back({Out.size(), TilesX, TilesY});
    Out.resize(Out.size() + 4 * static_cast<size_t>(TilesX) * TilesY, 0);
  }
  // Records already written, by their bytes. The key is a string: with a
  // byte vector as the key GCC 12 reports a read past the largest object in
  // the map's own comparison code (a false -Wstringop-overread in its
  // instantiation, where no line of ours could silence it).
  std::map<std::string, uint32_t> Written;
  for (size_t N = 0; N < File.Pictures.size(); ++N) {
    const Picture& P = File.Pictures[N];
    const TTable& T = Tables[N];
    for (int Y = 0; Y < T.TilesY; ++Y) {
      for (int X = 0; X < T.TilesX; ++X) {
        const int Index = X + Y * T.TilesX;
        std::vector<uint8_t> Record = EncodeBlock(P.Pixels, 32 * X, 32 * Y, P.Background);
        // Raw bytes replace the record before the lookup, so they are shared like encoded ones. If
        // an index is listed twice, the last entry wins.
        for (const auto& [RawIndex, Raw] : P.RawTiles)
          if (RawIndex == Index) Record = Raw;
        std::string Key(Record.begin(), Record.end());
        auto Found = Written.find(Key);
        uint32_t At;
        if (Found != Written.end()) {
          At = Found->second;
        } else {
          At = Offset(Out);
          Out.insert(Out.end(), Record.begin(), Record.end());
          Written.emplace(std::move(Key), At);
        }
        // Applied after the record is stored, so the record stays in the file and other tiles can
        // still share it.
        for (const auto& [RawIndex, RawOffset] : P.RawOffsets)
          if (RawIndex == Index) At = RawOffset;
        Set32(Out, T.At + 4 * static_cast<size_t>(Index), At);
      }
    }
  }
  return Out;
}

}  // namespace tools::gfx
