#include "testing/model/parameter_guard.h"

#include "kernel/dsrg.h"

namespace test_support {

ParameterGuard::ParameterGuard()
    : randomMethod_(TheRandomGenerator.method),
      randomState_(TheRandomGenerator.state),
      randomStart_(methodOneStart) {
  for (std::size_t i = 0; i < modelParameterCount; ++i)
    parameters_[i] = modelParameters[i].current();
}

ParameterGuard::~ParameterGuard() {
  for (std::size_t i = 0; i < modelParameterCount; ++i) modelParameters[i].set(parameters_[i]);
  TheRandomGenerator.method = randomMethod_;
  TheRandomGenerator.state = randomState_;
  methodOneStart = randomStart_;
}

}  // namespace test_support
