#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class ScratchFolder : public ::testing::Test {
  protected:
    ScratchFolder();
    ~ScratchFolder() override;

    fs::path dir;
};

// A small PNG of one colour at path.
void writeImage(const fs::path& path, float r, float g, float b);
// A file holding text.
void writeText(const fs::path& path, const std::string& text);
std::string readText(const fs::path& path);
