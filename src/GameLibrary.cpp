// Anchors the game library so that it links while its directories are still empty.
namespace camins {
void GameLibraryAnchor() {}
}  // namespace camins
