// Small doubles for kernel tests.
#pragma once

#include <string>
#include <vector>

#include "kernel/dsaction.h"
#include "kernel/dsevent.h"
#include "kernel/dssimobj.h"

namespace kerneltest {

// An action that records the events it is evaluated with and its destruction.
class RecordingAction : public DSAction {
 public:
  RecordingAction(std::vector<const DSEvent*>& evaluations, int& destroyed)
      : evaluations_(evaluations), destroyed_(destroyed) {}
  ~RecordingAction() override { ++destroyed_; }

  classlib::ClassType isA() const override { return 9999; }
  const char* className() const override { return "RecordingAction"; }
  classlib::HashValue hash() const override { return 0; }
  bool equals(const classlib::Object&) const override { return false; }
  void print(std::ostream&) const override {}
  classlib::Object* value() override { return nullptr; }
  classlib::Object* value(classlib::Object* argument) override {
    evaluations_.push_back(static_cast<const DSEvent*>(argument));
    return nullptr;
  }
  classlib::Object* value(classlib::Object*, classlib::Object*) override { return nullptr; }

 private:
  std::vector<const DSEvent*>& evaluations_;
  int& destroyed_;
};

// Observer that appends "<aspect or ->" for every change it is told of.
inline void recordAspect(void* context, classlib::Object&, const char* aspect, classlib::Object*) {
  static_cast<std::vector<std::string>*>(context)->push_back(aspect ? aspect : "-");
}

}  // namespace kerneltest
