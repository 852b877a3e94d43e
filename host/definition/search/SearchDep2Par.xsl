<?xml version="1.0" encoding="UTF-8"?>
<!-- The search frame's binder document back into an order, for any market ($fields: the market's
     table of conditions). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:date="http://exslt.org/dates-and-times" extension-element-prefixes="date">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:variable name="fields" select="/.."/>

  <xsl:template match="/adapters">
    <xsl:variable name="doc" select="."/>
    <params>
      <xsl:copy-of select="keep/@*"/>
      <xsl:for-each select="$fields/field">
        <xsl:variable name="control" select="concat(@control, substring(@name, 1 div not(@control)))"/>
        <xsl:variable name="adapter" select="$doc/adapter[@control = $control]"/>
        <xsl:choose>
          <xsl:when test="@kind = 'int-range' or @kind = 'decimal-range' or @kind = 'price'">
            <xsl:element name="{@name}_min">
              <xsl:value-of select="normalize-space($doc/adapter[@control = concat($control, '_min')]/@text)"/>
            </xsl:element>
            <xsl:element name="{@name}_max">
              <xsl:value-of select="normalize-space($doc/adapter[@control = concat($control, '_max')]/@text)"/>
            </xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'item'">
            <xsl:element name="{@name}">
              <xsl:choose>
                <xsl:when test="string($adapter/@id) != ''"><xsl:value-of select="$adapter/@id"/></xsl:when>
                <xsl:otherwise>0</xsl:otherwise>
              </xsl:choose>
            </xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'check-list'">
            <xsl:element name="{@name}">
              <xsl:for-each select="$adapter/item[@checked = 'true']">
                <xsl:if test="position() > 1">,</xsl:if>
                <xsl:value-of select="@id"/>
              </xsl:for-each>
            </xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'flag' or @kind = 'since' or @kind = 'null-meets'">
            <xsl:element name="{@name}">
              <xsl:if test="$adapter/@checked = 'true'">1</xsl:if>
            </xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'date'">
            <xsl:element name="{@name}">
              <xsl:if test="string-length($adapter/@date) = 10">
                <xsl:value-of select="format-number(date:seconds(concat($adapter/@date, 'T00:00:00Z')), '0')"/>
              </xsl:if>
            </xsl:element>
          </xsl:when>
          <xsl:when test="@kind = 'text' or @kind = 'note'">
            <xsl:element name="{@name}"><xsl:value-of select="$adapter/@text"/></xsl:element>
          </xsl:when>
        </xsl:choose>
      </xsl:for-each>
      <xsl:copy-of select="placement"/>
      <xsl:copy-of select="placement-list"/>
      <xsl:copy-of select="keep/*"/>
    </params>
  </xsl:template>
</xsl:stylesheet>
