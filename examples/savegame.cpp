// Saving and loading a game state: the player and the gems are data objects, saved together in
// one object stream; a plain stream keeps how often the game was saved. The arrow keys step the
// player onto gems, S saves, L loads, and a saved game continues at start. Escape ends it.
#include <quorvex/quorvex.h>

#include <utility>

// A thing on the board. Its data type writes its body (position, kind) and reads it back.
class TPiece : public TData {
 public:
  TPiece(int32_t x_, int32_t y_, int32_t kind_) : x(x_), y(y_), kind(kind_) {}
  int32_t x, y, kind;  // kind 0 the player, 1 a gem
  TRef<TDataType> GetDataType() const override;
};

class TPieceType : public TDataType {
 public:
  TString TypeId() const override { return Str("SaveGameExample.Piece"); }
  TRef<TObject> ReadNew(TStream& stream) override {
    const int32_t x = stream.ReadInt32(), y = stream.ReadInt32(), kind = stream.ReadInt32();
    return MakeRef<TPiece>(x, y, kind);
  }
  void WriteBody(const TRef<TObject>& object, TStream& stream) override {
    auto piece = object.As<TPiece>();
    stream.WriteInt32(piece->x);
    stream.WriteInt32(piece->y);
    stream.WriteInt32(piece->kind);
  }
};

// Made on first use, which also registers it with the object streams: before anything is read.
TRef<TDataType> PieceType() {
  static TRef<TDataType> type = MakeRef<TPieceType>();
  return type;
}
TRef<TDataType> TPiece::GetDataType() const {
  return PieceType();
}

// The whole state is one list: the player first, then the gems left. The score is how many of
// the five gems are gone.
TRef<TList> NewGame() {
  auto game = MakeRef<TList>();
  game->AddLast(MakeRef<TPiece>(100, 240, 0));
  for (auto [x, y] : {std::pair{160, 240}, {300, 240}, {440, 240}, {300, 120}, {300, 360}})
    game->AddLast(MakeRef<TPiece>(x, y, 1));
  return game;
}

void SaveGame() {
  PieceType();
  SetApplicationTitle(Str("savegame example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  const TString folder = UserDataDirectory(Str("quorvex-savegame-example"));
  const TString saveFile = folder + Str("/game.sav");
  // "data::" opens an object stream over the file: objects in, objects out.
  const TString saveUrl = Str("data::") + saveFile;
  const TString countFile = folder + Str("/saves.bin");
  TRef<TList> game = NewGame();
  if (PathKind(saveFile) == PATH_FILE) {
    TRef<TList> saved = LoadObjectFile(saveUrl).As<TList>();
    if (saved != nullptr && saved->Count() > 0) game = saved;
  }
  TString message = game->Count() == 6 ? Str("New game") : Str("Saved game continued");

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    TRef<TPiece> player = game->ItemAt(0).As<TPiece>();
    player->x += 20 * (KeyWasHit(KEY_RIGHT) - KeyWasHit(KEY_LEFT));
    player->y += 20 * (KeyWasHit(KEY_DOWN) - KeyWasHit(KEY_UP));
    // Gems the player stands on are taken.
    auto remaining = MakeRef<TList>();
    for (const TRef<TObject>& item : game->Items()) {
      TRef<TPiece> piece = item.As<TPiece>();
      if (piece->kind == 0 || piece->x != player->x || piece->y != player->y)
        remaining->AddLast(piece);
    }
    game = remaining;

    if (KeyWasHit(KEY_S)) {
      SaveObjectFile(game, saveUrl);
      // A plain stream: one number, read, counted up and written back.
      int32_t saves = 0;
      TRef<TStream> in = PathKind(countFile) == PATH_FILE ? OpenForReading(countFile) : nullptr;
      if (in != nullptr) {
        saves = in->ReadInt32();
        CloseIO(in);
      }
      if (TRef<TStream> out = OpenForWriting(countFile); out != nullptr) {
        out->WriteInt32(saves + 1);
        CloseIO(out);
      }
      message = Str("Saved, ") + StringFromInt(saves + 1) + Str(" saves so far");
    }
    if (KeyWasHit(KEY_L)) {
      TRef<TList> saved =
          PathKind(saveFile) == PATH_FILE ? LoadObjectFile(saveUrl).As<TList>() : nullptr;
      message = saved != nullptr ? Str("Loaded") : Str("Nothing saved yet");
      if (saved != nullptr) game = saved;
    }

    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawString(Str("Arrows move, S saves, L loads.   ") + message, 20, 10);
    DrawString(Str("Score"), 20, 40);
    SetDrawColor(255, 220, 0);
    for (int32_t i = 0; i < 6 - game->Count(); ++i) DrawFilledRect(80 + i * 14, 43, 10, 10);
    for (const TRef<TObject>& item : game->Items()) {
      TRef<TPiece> piece = item.As<TPiece>();
      if (piece->kind == 0) {
        SetDrawColor(0, 120, 255);
        DrawFilledRect(piece->x - 10.0f, piece->y - 10.0f, 20, 20);
      } else {
        SetDrawColor(255, 220, 0);
        DrawFilledOval(piece->x - 8.0f, piece->y - 8.0f, 16, 16);
      }
    }
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, SaveGame);
}
