// The application: it runs the main dialog once and ends the process when it closes.
#pragma once

#include "ui/StdAfx.h"

class CKalvintyApp : public plat::Application {
public:
    CKalvintyApp();
    ~CKalvintyApp() override = default;

    bool InitInstance() override;
};
