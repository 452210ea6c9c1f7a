// Writes the seeds of every fuzz corpus, small files made by the data-set generator and the
// tests' own builders, as tests/fuzz/corpus/<target>/seed-*:
//
//   build/test/tests/fuzz/fuzz_seeds tests/fuzz/corpus
#include <cstdio>
#include <string>
#include <vector>

#include "framework/data/archive_builder.h"
#include "framework/pictures/dib_bmp.h"
#include "battle/field/WarField.h"
#include "platform/files/Files.h"
#include "platform/movie_builder.h"
#include "tools/datagen/pictures/ArmGroupWriter.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "tools/datagen/SceneWriter.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "tools/datagen/battle/WarPackWriter.h"
#include "turn/Turn.h"
#include "turn/save/SaveArchive.h"
#include "turn/save/SaveGame.h"
#include "world/Store.h"
#include "world/World.h"

namespace {

std::string s_root;
int s_written = 0;

// Creates the target's folder when needed and writes one file. Any failure ends the program with
// code 1, so a run that reaches its last line has written every seed.
void Seed(const char* target, const char* name, const std::vector<BYTE>& bytes) {
  const std::string folder = s_root + "/" + target;
  MakeFolders(folder);
  const std::string path = folder + "/seed-" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  // The result of fclose counts too, because buffered bytes may fail to reach the disk only when
  // the file is closed.
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  ++s_written;
}

// Takes the text's bytes as they are, without a terminating null.
void Seed(const char* target, const char* name, const std::string& text) {
  Seed(target, name, std::vector<BYTE>(text.begin(), text.end()));
}

// Builds a small bitmap with a fixed pattern, so that a rerun gives the same bytes. A clrUsed of 0
// leaves the header's colour count unstated.
Bytes Bmp(int width, int height, int bits, int colours, DWORD clrUsed = 0) {
  BmpFile f;
  f.width = width;
  f.height = height;
  f.bits = bits;
  f.colours = colours;
  f.clrUsed = clrUsed;
  f.pixel = [bits](int x, int y) {
    const DWORD v = static_cast<DWORD>(x * 7 + y * 13);
    // At 24 bits the value is spread over three bytes as 1, 2 and 3 times itself: at (1, 1) v is
    // 20 and the pixel 0x14283C. Lower depths get the plain value.
    return bits == 24 ? v * 0x010203u : v;
  };
  return f.Build();
}

void ArchiveSeeds() {
  using namespace archivetest;
  Bytes picture(64 * 16);
  // Runs of seven equal bytes with values 0 to 4, and 9 more on every 64th byte: byte 63 is 63 / 7
  // % 5 = 4, byte 64 is 4 + 9 = 13.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<BYTE>((i / 7) % 5 + (i % 64 == 0 ? 9 : 0));
  const Bytes text{'t', 'a', 'r', 'v', 'a', 's', 't', 'a', 'r', 'v', 'a', 's', '!'};
  Seed("archive", "two-entries", BuildArchive({{static_cast<DWORD>(picture.size()), Encode(picture)},
                                               {static_cast<DWORD>(text.size()), Encode(text)}},
                                              EncoderTable()));
  // An entry of size 0 with no data stands before a filled one, so the reader has to get past it
  // to find the second.
  Seed("archive", "empty-entry", BuildArchive({{0, {}}, {3, Encode({1, 1, 1})}}, EncoderTable()));
}

void PictureSeeds() {
  Seed("bmp", "4bit", Bmp(9, 5, 4, 16));
  Seed("bmp", "8bit", Bmp(12, 6, 8, 256));
  // Holds 20 colours and says so in clrUsed, where the seed above has a full table of 256.
  Seed("bmp", "8bit-short-table", Bmp(7, 3, 8, 20, 20));
  Seed("bmp", "16bit", Bmp(5, 4, 16, 0));
  Seed("bmp", "24bit", Bmp(6, 3, 24, 0));

  // Buffered pictures on a 24 x 16 screen: the moves, then the picture.
  const Bytes moves{20, 12, 1, 0, 3, 2, 0xFF, 0xFE, 7, 0, 0xF9, 3, 1, 1, 2, 0xFF};
  // All three pictures are larger than the screen in both directions, which leaves the moves room
  // to scroll.
  for (const auto& [name, bmp] : {std::pair<const char*, Bytes>{"4bit", Bmp(41, 23, 4, 16)},
                                  {"8bit", Bmp(40, 25, 8, 256)},
                                  {"24bit", Bmp(30, 19, 24, 0)}}) {
    Bytes seed = moves;
    seed.insert(seed.end(), bmp.begin(), bmp.end());
    Seed("buffered_bmp", name, seed);
  }
}

// The document's picture files: the first byte picks the sheet (5: "MainCG.zd"). The products'
// sheet whole (the files are then taken), the others cut after a few rows, a changed header.
void PictureSheetSeeds() {
  // The order must match the sheet numbers SheetImage takes, since the index is also the seed's
  // first byte.
  const char* names[5] = {"men", "women", "products", "items", "events"};
  for (int s = 0; s < 5; ++s) {
    const Bytes sheet = SheetImage(s);
    // The products' sheet stays whole; any other keeps 1078 bytes and two more sheet widths, which
    // holds the seeds small.
    const std::size_t keep = s == 2 ? sheet.size() : 1078 + 2u * static_cast<std::size_t>(kGeneratedSheets[s].width);
    Bytes seed{static_cast<BYTE>(s)};
    seed.insert(seed.end(), sheet.begin(), sheet.begin() + static_cast<std::ptrdiff_t>(keep));
    Seed("picture_sheets", s == 2 ? "products-whole" : names[s], seed);
  }
  Bytes changed{0};
  const Bytes men = SheetImage(0);
  changed.insert(changed.end(), men.begin(), men.begin() + 1078);
  // The selector byte in front shifts the image by one, so index 29 is byte 28 of the file, where
  // a BMP header keeps its bits per pixel.
  changed[1 + 28] = 24;
  Seed("picture_sheets", "men-24bit", changed);
  const Bytes main = MainPictureData();
  Bytes cut{5};
  cut.insert(cut.end(), main.begin(), main.begin() + 4096);
  Seed("picture_sheets", "maincg-short", cut);
}

// A tile-map file of cell images with a pattern of their own.
Bytes TileMap(int columns, int rows, int w, int h, int images) {
  // The values run from 1 to 251, never 0. Image 2 at x 3, y 4 gives 62 + 28 + 3 = 93, so the
  // pixel is 94.
  return TileMapBmp(columns, rows, w, h, images, [](int i, int x, int y) { return static_cast<DWORD>(1 + (i * 31 + y * 7 + x) % 251); });
}

void TileMapSeeds() {
  // Grid and moves: columns, rows, cell width, cell height, flags, window, scroll.
  Bytes square{5, 4, 8, 6, 0, 30, 20, 5};
  // The 30 images fill the 6 x 5 sheet exactly. Its cells are 9 x 7 while the bytes in front ask
  // for 8 x 6, so file and grid disagree on purpose of neither being a copy of the other.
  const Bytes squareFile = TileMap(6, 5, 9, 7, 30);
  square.insert(square.end(), squareFile.begin(), squareFile.end());
  Seed("tile_map", "square", square);

  Bytes diamond{3, 3, 16, 8, 3, 39, 23, 0xFD};
  for (int cell = 0; cell < 16; ++cell) {
    // One eight-byte record a cell. The remainder keeps the first byte within 0 to 4, matching the
    // five images of the file below.
    const Bytes record{static_cast<BYTE>(cell % 5), 0, 0, 0, 0xCC, 0xCC, 0xCC, 0xCC};
    diamond.insert(diamond.end(), record.begin(), record.end());
  }
  const Bytes diamondFile = TileMap(4, 4, 16, 8, 5);
  diamond.insert(diamond.end(), diamondFile.begin(), diamondFile.end());
  Seed("tile_map", "diamond-table", diamond);
}

void MapSeeds() {
  // One map serves all the seeds here, so the scenario and both map files describe the same world.
  const CGeneratedMap map = GenerateMap();
  Seed("scenario", "scenario1", ScenarioImage(GenerateScenario(map, 0)));
  for (int scenario : {0, 3}) {
    // The fixed part and the scenario's variable part are joined with no length between them.
    // Scenarios count from 0 here and from 1 in the seed names, so 3 becomes "scenario4".
    Bytes seed = MapFixImage(map);
    const Bytes var = MapVarImage(map, scenario);
    seed.insert(seed.end(), var.begin(), var.end());
    Seed("map_files", scenario == 0 ? "scenario1" : "scenario4", seed);
  }
}

void MessageSeeds() {
  CMessageFileWriter codes;
  const char* texts[] = {
      "{person1} took {city1} from {nation1}.",
      "{if year > 1200}late{endif}{if number1 = 0 | number2 >= 3}either{endif}",
      "{switch season}spring{case}summer{case}autumn{return}",
      "{= number3 * 2 + 1 / 3 % 7} {seasonname} {string1}{string2}",
      "{call 6}{consort1}{esc C}{esc W}{esc K}{esc k}{esc H}",
      "called {= q70 person1}\t\x08\n\xB0\xA1",
      "{jump 3}",
      "{x 01 49 25 30 41 05 05 42}",
  };
  for (u32 i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
    std::string error;
    // The index becomes the message number. A text the writer refuses stops the run, so that the
    // seed cannot quietly lose one of its cases.
    if (!codes.Add(i, texts[i], &error)) {
      std::fprintf(stderr, "fuzz_seeds: message %u: %s\n", i, error.c_str());
      std::exit(1);
    }
  }
  // The texts above take the numbers 0 to 7; this one leaves a wide gap in the numbering.
  codes.Add(1003, "block {number1} of {string1}");
  Bytes file;
  codes.Build(&file);
  Seed("message", "codes", file);

  CMessageFileWriter defaults;
  // Each text is made from the parameter kinds of its own message number, so the two calls must
  // get the same n.
  for (u32 n = 0; n < 16; ++n) defaults.Add(n, DefaultMessageText(n, MessageParameterKinds(n)).c_str());
  defaults.Build(&file);
  Seed("message", "defaults", file);
}

void BattleAndNameSeeds() {
  // The layouts without the field picture, which no field is built from.
  std::vector<std::vector<u8>> entries = WarMapEntries();
  // Keeps the entries before the picture, whose numbers stay the same because only the end is cut.
  entries.resize(kWarMapPictureEntry);
  Seed("war_map", "layouts", BattlePackImage(entries));
  // The picture packs, each behind the byte that chooses it; 40 land tiles, the corps of two
  // graphics.
  const std::vector<std::vector<u8>> packs[] = {WarLandEntries(), WarHurdEntries(), WarInstEntries(), WarMarkEntries(),
                                                WarCorpsEntries()};
  const char* const names[] = {"land", "obstacles", "installations", "marks", "corps"};
  for (u8 n = 0; n < 5; ++n) {
    // A copy is cut to its first entries, to keep the seed small: 40 for land, 16 for
    // installations, 14 for the corps. Obstacles and marks stay whole.
    std::vector<std::vector<u8>> picked = packs[n];
    if (n == 0) picked.resize(40);
    if (n == 2) picked.resize(16);  // one style
    if (n == 4) picked.resize(14);
    std::vector<u8> seed = BattlePackImage(picked);
    // The selector goes in after the pack is built, so offsets inside the pack count from the byte
    // behind it.
    seed.insert(seed.begin(), n);
    Seed("war_graphics", names[n], seed);
  }
  Seed("name_file", "default", CNameFileWriter().Image());
}

void PaletteSeeds() {
  for (int count : {256, 16, 1}) {
    // The count is stored low byte first: 256 becomes 0, 1 and 16 becomes 16, 0.
    Bytes record{0x00, 0x03, static_cast<BYTE>(count), static_cast<BYTE>(count >> 8)};
    for (int i = 0; i < count; ++i) {
      // Four bytes an entry, each cut to eight bits: entry 100 is 100, 155, 44 (300 - 256) and 0.
      // Every third entry, from entry 0 on, has 4 as its last byte.
      record.insert(record.end(), {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3),
                                   static_cast<BYTE>(i % 3 == 0 ? 4 : 0)});
    }
    Seed("palette", (std::to_string(count) + "-entries").c_str(), record);
  }
}

void SettingsSeeds() {
  // Covers a negative number, a name with bytes above 127 and a value that begins with a space.
  Seed("settings", "game", std::string("[Settings]\nTutorial=0\nMMPOS=-196615\nName=\xB0\xA1\xB3\xAA\n\n"
                                       "[Recent File List]\nFile1= spaced\n"));
  // Covers both comment signs, spaces around the equals sign, a doubled carriage return, and a
  // section and key that come again in lower case with another value.
  Seed("settings", "windows", std::string("; edited by hand\r\n[Settings]\r\nTB1 = 0\r\n\r\n# note\r\nTB2=1\r\r\n"
                                          "[settings]\r\ntb1=9\r\n"));
}

Bytes Wave(const std::vector<Bytes>& chunks) {
  Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
  // The size can be filled in only once the chunks are joined. RIFF counts what follows the size
  // field, hence the 8 less: the "pcm" seed has 444 bytes and stores 436.
  Put32(b, 4, static_cast<DWORD>(b.size() - 8));
  return b;
}

Bytes Chunk(const char* id, const Bytes& body) {
  Bytes c{static_cast<BYTE>(id[0]), static_cast<BYTE>(id[1]), static_cast<BYTE>(id[2]), static_cast<BYTE>(id[3]),
          0, 0, 0, 0};
  Put32(c, 4, static_cast<DWORD>(body.size()));
  c.insert(c.end(), body.begin(), body.end());
  // RIFF chunks start at even offsets, so an odd body gets a pad byte that its size does not
  // count: the LIST body of 5 bytes stores 5 and takes 14 with its header.
  if (body.size() % 2 != 0) c.push_back(0);
  return c;
}

void WaveSeeds() {
  // PCM, 2 channels, 22050 Hz, 16 bits.
  const Bytes format{1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 16, 0};
  // The byte rate in the format, 0x15888, is 88200 = 22050 x 4 bytes a frame, and the 400 data
  // bytes make 100 whole frames.
  Seed("wav", "pcm", Wave({Chunk("fmt ", format), Chunk("data", Bytes(400, 0x11))}));
  Seed("wav", "list-and-odd-chunk", Wave({Chunk("LIST", Bytes(5, 'x')), Chunk("fmt ", format), Chunk("data", Bytes(33, 0))}));
}

// The state file of a new game of the generated scenario 1, with a road and a wall added.
void MovieSeeds() {
  // Both movies go through this one path in turn. The corpus folder exists by now, because the
  // earlier seeds made their folders under it.
  const std::string scratch = s_root + "/.movie-scratch.avi";
  movie_test::MovieSpec tone;  // four pictures of 100 ms and a tone
  tone.width = 16;
  tone.height = 12;
  tone.soundRate = 8000;
  Seed("movie", "tone", movie_test::BuildMovie(tone, scratch));
  movie_test::MovieSpec silent;
  silent.width = 17;  // rows padded
  silent.height = 9;
  silent.frames = 2;
  silent.soundRate = 0;
  Seed("movie", "silent", movie_test::BuildMovie(silent, scratch));
}

void SaveSeeds() {
  const std::string data = s_root + "/.save-data";
  MakeFolders(data);
  const CGeneratedMap map = GenerateMap();
  // The generated files must be in place, and TARVAS3_DATA must point at them, before the new game
  // starts.
  if (!WriteMapFiles(data, map) || !WriteScenarioFiles(data, map)) {
    std::fprintf(stderr, "fuzz_seeds: cannot write the scenario files into %s\n", data.c_str());
    std::exit(1);
  }
  setenv("TARVAS3_DATA", data.c_str(), 1);
  ReconstructWorld();
  // A fixed random seed makes the new game come out alike on every run.
  SeedRandom(1);
  g_World.SetOption(kOptionScenario, 0);
  // The result is tested only after the files are removed, so that a failed start leaves no
  // scratch files behind either.
  const bool started = NewGameFromScenario(1);
  for (const char* name : {"MapFix.zd", "MapVar1.zd", "MapVar2.zd", "MapVar3.zd", "MapVar4.zd", "SceDat1.zd",
                           "SceDat2.zd", "SceDat3.zd", "SceDat4.zd"})
    std::remove((data + "/" + name).c_str());
  // std::remove takes a folder only when it is empty, so the list above has to name every file
  // written into it.
  std::remove(data.c_str());
  if (!started) {
    std::fprintf(stderr, "fuzz_seeds: the generated scenario does not start\n");
    std::exit(1);
  }
  CRoad* road = g_World.Road(0);
  road->SetOwner(0);
  // The cells must be allocated before Cell(0) and Cell(1) are filled in below.
  road->AllocateCells(2);
  road->Cell(0)->position = CMapPoint(10, 10);
  road->Cell(1)->position = CMapPoint(10, 11);
  road->Cell(1)->directions = 2;
  g_World.Wall(0)->SetOwner(0);
  g_World.Wall(0)->AddCopy(CMapPoint(12, 12));
  g_World.SetPhase(1);
  g_World.SetPhase(9);

  Bytes state;
  CSaveHeader header;
  StoreName(header.NameField(), CSaveHeader::kNameSize, "User1.zd");
  CSaveWriter writer(state, g_World);
  // The header goes in before the game state; both end up in the same byte string, in the order of
  // these calls.
  header.Fields(writer);
  WriteGameState(state);
  Seed("save_game", "new-game", state);
}

// The scene files, each behind the byte that chooses it: an archive of the entries the game
// knows with only the small ones filled, the first figures and the first tables.
void ScenePictureSeeds() {
  std::vector<std::vector<u8>> entries = SceneArchiveEntries();
  // Large entries are emptied, not erased, so the others keep their numbers. An entry of exactly
  // 4096 bytes stays.
  for (std::size_t n = 0; n < entries.size(); ++n)
    if (entries[n].size() > 64 * 64) entries[n].clear();
  Bytes archive{0};
  const Bytes image = ArchiveImage(entries, {});
  archive.insert(archive.end(), image.begin(), image.end());
  Seed("scene_pictures", "archive", archive);
  const std::vector<u8> figures = SceneFiguresImage();
  Bytes chara{1};
  // Takes a prefix, so the image must have at least 21000 bytes; the tables below need 16984 in
  // the same way.
  chara.insert(chara.end(), figures.begin(), figures.begin() + 21000);
  Seed("scene_pictures", "figures", chara);
  const std::vector<u8> tables = ScenePropsImage();
  Bytes props{2};
  props.insert(props.end(), tables.begin(), tables.begin() + 16984);
  Seed("scene_pictures", "tables", props);
}

// The rankings' pictures: a file cut in the third picture, and one cut in the first.
void ArmGroupSeeds() {
  const Bytes image = ArmGroupImage();
  // Both seeds are prefixes of one image, so "tiny" is also the start of "short".
  Seed("arm_group", "short", Bytes(image.begin(), image.begin() + 7000));
  Seed("arm_group", "tiny", Bytes(image.begin(), image.begin() + 40));
}

// The screens' pictures: each of the six files a small 8-bit picture, the title one 4-bit too.
void ScreenPictureSeeds() {
  const char* names[] = {"title", "logo", "small-map", "area-map", "mask-map", "blank-map"};
  for (int n = 0; n < 6; ++n) {
    Bytes seed{static_cast<BYTE>(n)};
    // The widths run from 10 to 15. BMP rows are padded to four bytes, so the files cover every
    // padding: 2 bytes at width 10, none at 12, 3 at 13.
    const Bytes bmp = Bmp(10 + n, 7, 8, 256);
    seed.insert(seed.end(), bmp.begin(), bmp.end());
    Seed("screen_pictures", names[n], seed);
  }
  // The selector 0 is the title's again, now in front of a 4-bit picture.
  Bytes four{0};
  const Bytes bmp = Bmp(9, 5, 4, 16);
  four.insert(four.end(), bmp.begin(), bmp.end());
  Seed("screen_pictures", "title-4bit", four);
}

}  // namespace

// Returns 2 for a wrong command line; a seed that cannot be made or written exits with 1 from
// inside the functions.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  s_root = argv[1];
  ArchiveSeeds();
  PictureSeeds();
  PictureSheetSeeds();
  TileMapSeeds();
  MapSeeds();
  MessageSeeds();
  BattleAndNameSeeds();
  PaletteSeeds();
  SettingsSeeds();
  WaveSeeds();
  MovieSeeds();
  SaveSeeds();
  ScenePictureSeeds();
  ArmGroupSeeds();
  ScreenPictureSeeds();
  std::printf("wrote %d seeds into %s\n", s_written, s_root.c_str());
  return 0;
}
