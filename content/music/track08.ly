\version "2.24.0"
% Game track 6, "オストレル世界構築" (music/track08.ogg): the strategic map before the war;
% stately and expectant.
% B-flat major, 4/4, crotchet = 72. Brass section, flute, strings, contrabass, timpani.
% Form: intro (dotted bass and timpani, from silence) – A (brass) – B (flute and strings,
% G minor) – A (brass and strings) – coda held on F, the open dominant that the opening answers.

global = { \key bes \major \time 4/4 \tempo 4 = 72 \partial 4 r4 }

theme = \relative c'' {
  bes2 f4. g8 | a2 bes4 c | d2 c4. bes8 | c1 |
  d2 ees4. d8 | c2 bes4 a | g4 a bes c | f,1 |
}
themeChords = \chordmode { bes1 f1 g1:m f1 bes1 f1 c1:m7 f1 }
themeBass = \relative c {
  bes4. bes8 f'4. f8 | f4. f8 c4. c8 | g4. g8 d'4. d8 | f4. f8 c4. c8 |
  bes4. bes8 f'4. f8 | f4. f8 c4. c8 | c4. c8 g'4. g8 | f4. f8 c4. c8 |
}

brass = {
  R1*2
  <>\mp \theme
  R1*8
  <>\mf \theme
  \relative c' { f1\p | R1 | r2. }
}

flute = \relative c'' {
  R1*2
  R1*8
  g2\mp a4 bes | c2 d | ees2 d4 c | d1 | bes2 c4 d | ees2 f | g2 f4 ees | d2 c |
  R1*8
  R1*2 | r2.
}

strings = {
  \chordmode { bes1\pp f1 }
  <>\p \themeChords
  \chordmode { g1:m\mp c1:m ees1 d1 g1:m ees1 c1:m f1 }
  <>\mf \themeChords
  \chordmode { f1\p f1:sus4\pp } r2.
}

contrabass = {
  \relative c { bes4.\p bes8 f'4. f8 | f4. f8 c4. c8 | }
  \themeBass
  \relative c { g2 d' | c2 g | ees'2 bes | d2 a | g2 d' | ees2 bes | c2 g | f'2 c | }
  \themeBass
  \relative c { f1\p | f\pp | r2. }
}

timpani = \relative c {
  bes4\p r f r | f r c r |
  R1*7 | f4 r c r |
  R1*7 | f4 r c r |
  bes4\mf r r2 | R1*6 | f'4 r c r |
  \repeat tremolo 16 f16\p | \repeat tremolo 16 f16\pp | r2.
}

\score {
  <<
    \new Staff \with { midiInstrument = "brass section" } { \global \brass }
    \new Staff \with { midiInstrument = "flute" } { \global \flute }
    \new Staff \with { midiInstrument = "string ensemble 1" midiMaximumVolume = #0.6 } { \global \strings }
    \new Staff \with { midiInstrument = "contrabass" midiMaximumVolume = #0.7 } { \clef bass \global \contrabass }
    \new Staff \with { midiInstrument = "timpani" midiMaximumVolume = #0.7 } { \clef bass \global \timpani }
  >>
  \midi { }
}
