// The Linux folder tree, counting its reads of a directory, for tests of what is found without
// one. With `lookupsForARead`, a read is taken to cost that many lookups of single names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/posix/host_tree.h"

namespace mapbrowser::testing {

class CountingTree : public PosixHostTree {
 public:
  CountingTree(const std::string& root, int& reads,
               std::optional<std::size_t> lookupsForARead = std::nullopt)
      : PosixHostTree(root), reads_(reads), lookupsForARead_(lookupsForARead) {}
  bool read_directory(const std::string& hostDirectory, bool withDetails,
                      std::vector<HostEntry>& entries) override {
    ++reads_;
    return PosixHostTree::read_directory(hostDirectory, withDetails, entries);
  }
  std::size_t lookups_cheaper_than_a_read(const std::string& hostDirectory) override {
    return lookupsForARead_ ? *lookupsForARead_
                            : PosixHostTree::lookups_cheaper_than_a_read(hostDirectory);
  }

 private:
  int& reads_;
  std::optional<std::size_t> lookupsForARead_;
};

}  // namespace mapbrowser::testing
