// Stands in for a game: only where its files land matters here.
int main() {
  return 0;
}
