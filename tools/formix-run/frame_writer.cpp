#include "formix-run/frame_writer.h"

#include <QImage>
#include <QSaveFile>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

FrameWriter::FrameWriter(std::string directory, std::uint64_t every)
    : directory_(std::move(directory)), every_(every) {}

bool FrameWriter::prepare(std::string& error) const {
  std::error_code failure;
  std::filesystem::create_directories(directory_, failure);
  if (!failure && std::filesystem::is_directory(directory_)) return true;
  error = "--frames: cannot make the directory '" + directory_ + "'" +
          (failure ? ": " + failure.message() : "");
  return false;
}

bool FrameWriter::pictureDue(const DispatchedEvent& event, double) {
  return event.number % every_ == 0;
}

std::string FrameWriter::pathOf(std::uint64_t number) const {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06" PRIu64 ".png", number);
  return (std::filesystem::path(directory_) / name).string();
}

bool FrameWriter::takePicture(const QImage& picture, std::string& error) {
  const auto fail = [&](const QString& why) {
    error = "--frames: " + why.toStdString();
    return false;
  };
  QSaveFile file(QString::fromStdString(pathOf(written_ + 1)));
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  if (!picture.save(&file, "PNG")) {
    file.cancelWriting();
    return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                     : "cannot encode the picture as PNG");
  }
  if (!file.commit()) return fail(file.errorString());
  ++written_;
  return true;
}
