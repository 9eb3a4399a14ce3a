/*
 * Settles a stream's format by content: its first bytes only reorder the table's tests, and the
 * first test that accepts the stream decides.
 */
#include "formats/FormatClasses.h"

#include <span>

namespace brimsel {

const FormatClass* RecogniseFormat(TagLib::IOStream& stream) {
  stream.seek(0, TagLib::IOStream::Beginning);
  const TagLib::ByteVector head = stream.readBlock(SignatureSize);
  const std::string_view family = AnnouncedFormat(std::span(
      reinterpret_cast<const std::uint8_t*>(head.data()), static_cast<std::size_t>(head.size())));
  // The announced family's formats first, then the rest in the table's order.
  std::array<const FormatClass*, FormatClasses.size()> order{};
  std::size_t placed = 0;
  for (const FormatClass& format : FormatClasses) {
    if (!family.empty() && format.Family == family) order[placed++] = &format;
  }
  // The two conditions are exact opposites, so the passes together place each table entry once and
  // leave no null pointer in `order`. With no family announced, this pass places them all.
  for (const FormatClass& format : FormatClasses) {
    if (family.empty() || format.Family != family) order[placed++] = &format;
  }
  for (const FormatClass* candidate : order) {
    stream.seek(0, TagLib::IOStream::Beginning);
    const bool recognised = candidate->Recognises(&stream);
    stream.seek(0, TagLib::IOStream::Beginning);
    if (recognised) return candidate;
  }
  return nullptr;
}

}  // namespace brimsel
