// A scripted random source: the draws of getRandomRange answered from a list, in order, each
// checked against the range it is asked for; a draw past the list fails the test.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace qorv::test {

class ScriptedRandom {
  public:
    explicit ScriptedRandom(std::initializer_list<int> draws);
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Appends further answers.
    void add(std::initializer_list<int> draws);
    // The ranges asked so far, in order.
    const std::vector<std::pair<int, int>>& asked() const { return asked_; }
    // How many answers are still unused.
    std::size_t left() const { return draws_.size() - next_; }

  private:
    static int draw(int lo, int hi);

    std::vector<int> draws_;
    std::size_t next_ = 0;
    std::vector<std::pair<int, int>> asked_;
};

} // namespace qorv::test
