#pragma once
// A document after File > New with a page of it shown in a window, and the bytes a section
// writer gives.

#include "app/TOLVDoc.h"
#include "common/gui/OverlapPage.h"
#include "platform/RecordingPlatform.h"
#include "PageDriver.h"
#include "PageTestHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

struct PageFixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    QWidget window;

    PageFixture() {
        doc.OnNewDocument();
        new QVBoxLayout(&window);
        window.resize(900, 700);
    }

    // Creates the page in the window and shows it; the page belongs to the window.
    template <class Page>
    Page* Show(Page* page) {
        const bool created = page->Create(&window);
        window.layout()->addWidget(page);
        window.show();
        page->show();
        if (!created)
            return nullptr;
        return page;
    }

    // The input file File > Save writes (see pagetest::Saved).
    std::string Saved() { return pagetest::Saved(doc, rec); }
};

using pagetest::Written;
using pagetest::HoldsLines;
using pagetest::PressApply;
using pagetest::PressOk;
