// The calculation listing of a solution test: ModelData.listingFile points at a temporary file
// for the life of the object, and the text written so far can be read back.
#pragma once

#include "base/modeldata.h"

#include <cstdio>
#include <string>

class ListingCapture {
public:
    ListingCapture() : file_(std::tmpfile()), previous_(ModelData.listingFile)
    {
        ModelData.listingFile = file_;
    }
    ~ListingCapture()
    {
        ModelData.listingFile = previous_;
        if (file_ != nullptr)
            std::fclose(file_);
    }
    ListingCapture(const ListingCapture&) = delete;
    ListingCapture& operator=(const ListingCapture&) = delete;

    // Everything written so far; the file is emptied for the next piece.
    std::string take()
    {
        std::string text;
        if (file_ == nullptr)
            return text;
        std::fflush(file_);
        std::rewind(file_);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
            text.append(buf, n);
        std::fclose(file_);
        file_ = std::tmpfile();
        ModelData.listingFile = file_;
        return text;
    }

private:
    FILE* file_;
    FILE* previous_;
};
