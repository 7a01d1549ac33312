// The platform library's anchor, so that it links before its services exist.
namespace platform {
int Version() { return 1; }
}  // namespace platform
