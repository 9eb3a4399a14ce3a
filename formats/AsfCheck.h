#pragma once

namespace TagLib {
class IOStream;
}

namespace brimsel {

// TagLib's ASF reader loops as often as a record count in the file says, reading on past the
// end of the file: a few hundred damaged bytes can hold counts that cost it a quarter of a
// second and 50 MB each, again for every such object. This walks the same objects first and
// says whether every record count fits in the bytes its object really holds; a file where one
// does not is damaged and is not given to TagLib. It reads only object headers and counts.
bool AsfCountsFit(TagLib::IOStream& stream);

}  // namespace brimsel
