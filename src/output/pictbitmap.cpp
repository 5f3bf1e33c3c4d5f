// The bitmap PICT writer: the plot drawn band by band, each band one bitmap opcode.
#include "output/pictwrite.h"

#include "platform/msgservice.h"

void writebitmappict(int, int, int, float, float, int)
{
    infomessage("Bitmap PICT: this function is not available yet.");
}

bool writebitmappictto(int, const std::string&, float, float, int)
{
    infomessage("Bitmap PICT: this function is not available yet.");
    return false;
}
