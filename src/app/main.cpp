// The camins program (placeholder until the frame loop lands).
int main() { return 0; }
