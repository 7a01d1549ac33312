// The test-support library's anchor, so that it links before its tools exist.
namespace tools {
int Version() { return 1; }
}  // namespace tools
