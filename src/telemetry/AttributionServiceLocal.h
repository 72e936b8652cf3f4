#pragma once
// Attribution without the outside service: each call is written to the log as the request the
// service would get. The key itself is never written, only whether one is set.
#include "telemetry/AttributionService.h"

class AttributionServiceLocal final : public AttributionService {
  public:
    void GetInstance(const std::string& apiKey) override;
    void SetAppStoreType(AttributionAppStore store) override;
    void Connect() override;

    int ConnectCount() const { return _connects; }

  private:
    bool _hasKey = false;
    int _connects = 0;
};
