\version "2.24.0"
% Game track 11, "進撃" (music/track13.ogg): the advance; a driving march.
% E-flat major, 4/4, crotchet = 120. Trumpet, piccolo, brass section after-beats, tuba, snare,
% bass drum and cymbals.
% Form: the snare alone (from silence) – A (trumpet) – A with the piccolo above – trio (A-flat
% major) – drum break – A – coda: one chord, then the snare's opening tap leads back in.

global = { \key ees \major \time 4/4 \tempo 4 = 120 \partial 4 r4 }

themeA = \relative c'' {
  bes4. g8 ees4 g | bes2 ees | d4. c8 bes4 aes | g2 r4 bes,8 bes |
  c4. d8 ees4 f | g4 aes bes c | bes4. aes8 g4 f | ees2. r4 |
}
trio = \relative c'' {
  c2 bes4 aes | ees'2 c | bes4. c8 des4 bes | c2. r4 |
  aes2 g4 f | bes2 aes4 g | f4 g aes bes | aes2. r4 |
}
oom = { ees,4 r bes,, r | }
pah = { r8 <g bes ees'>8 r <g bes ees'> r <g bes ees'> r <g bes ees'> | }
bassA = { \oom \oom \transpose ees bes, \oom \oom \transpose ees aes { \oom \oom } \transpose ees bes, \oom \oom }
chordsA = { \pah \pah \transpose ees bes, \pah \pah \transpose ees aes { \pah \pah } \transpose ees bes, \pah \pah }
bassTrio = { \transpose ees aes { \oom \oom } \transpose ees des { \oom } \transpose ees aes { \oom }
             \transpose ees f { \oom } \oom \oom \transpose ees aes { \oom } }
chordsTrio = { \transpose ees aes { \pah \pah } \transpose ees des { \pah } \transpose ees aes { \pah }
               \transpose ees f { \pah } \pah \pah \transpose ees aes { \pah } }
march = \drummode { bd4 sn8 sn bd4 sn | }
lead = \drummode { <bd cymc>4 sn8 sn bd4 sn | }
roll = \drummode { sn16 sn sn sn sn sn sn sn sn8 sn sn4 | }

trumpet = {
  R1*2
  <>\f \themeA \themeA
  <>\mf \trio
  R1*4
  <>\f \themeA
  \relative c'' { ees1\f | r2 r4 }
}

piccolo = \relative c''' {
  R1*2
  R1*8
  g2\mf bes | g2 ees | f2 d | ees2 r | ees2 f | g2 ees | d2 f | ees2. r4 |
  R1*8
  R1*4
  g2\f bes | g2 ees | f2 d | ees2 r | ees2 f | g2 ees | d2 f | ees2. r4 |
  R1 | r2 r4
}

brass = {
  R1*2
  <>\mf \chordsA \chordsA \chordsTrio
  R1*4
  \chordsA
  <g bes ees'>1\f | r2 r4
}

tuba = {
  R1*2
  <>\mf \bassA \bassA \bassTrio
  R1*4
  \bassA
  ees,1\f | r2 r4
}

kit = \drummode {
  r2 sn8\p sn sn4 | \roll
  \lead \march \march \march \lead \march \march \roll
  \lead \march \march \march \lead \march \march \roll
  \lead \march \march \march \lead \march \march \roll
  \march \march \march \roll
  \lead \march \march \march \lead \march \march \roll
  <bd cymc>4\f r r2 | r2 r4
}

\score {
  <<
    \new Staff \with { midiInstrument = "trumpet" } { \global \trumpet }
    \new Staff \with { midiInstrument = "piccolo" midiMaximumVolume = #0.6 } { \global \piccolo }
    \new Staff \with { midiInstrument = "brass section" midiMaximumVolume = #0.6 } { \global \brass }
    \new Staff \with { midiInstrument = "tuba" } { \clef bass \global \tuba }
    \new DrumStaff \with { midiMaximumVolume = #0.8 } { \global \kit }
  >>
  \midi { }
}
